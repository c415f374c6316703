// The checks over the explored states: (b) as each state is found, then (a) the escape stays
// reachable, (c) everything is shown, raised and opened, and (d) the hint screen's stage can
// still be done.
#include <algorithm>
#include <deque>
#include <map>

#include "Clues.h"
#include "DetailCatalogue.h"
#include "Explorer.h"
#include "LockRows.h"
#include "MainViews.h"
#include "game/ItemLedger.h"
#include "prover/Coverage.h"
#include "registry/Ids.h"
#include "screens/HintStages.h"
#include "state/Keys.h"

namespace prove {
namespace {

// The flag that says a lock is open: its own, or for a lock that has none (the parts panel),
// the flag its event writes.
const char* openedFlagOf(const locks::LockRow& row) { return row.opensFlag ? row.opensFlag : clues::stageFlagOf(row.id); }

// Each of these reads a state's keys through `read(key)`, which gives a key's value as an int.
bool isOpen(const locks::LockRow& row, const auto& read) {
    const char* flag = openedFlagOf(row);
    return flag && read(flag) != 0;
}

// A clue counts as seen only where its picture shows it and its lock is still closed.
bool showsClueOf(const clues::Clue& clue, const auto& read) {
    const locks::LockRow* row = locks::rowOf(clue.lock);
    if (row && isOpen(*row, read)) return false;
    return std::all_of(clue.showsWhile.begin(), clue.showsWhile.end(), [&](const locks::Condition& condition) {
        return !condition.key || read(condition.key) == condition.value;
    });
}

int stageOf(const auto& read) {
    for (int stage = 1; stage <= hintStageCount; ++stage)
        if (read(hintStages[static_cast<std::size_t>(stage - 1)].flag) == 0) return stage;
    return 0;
}

auto readerOfKeys(const StoreSnapshot& keys) {
    return [&keys](std::string_view key) { return intOf(keys, key); };
}

std::string stageText(int stage) {
    const HintStage& named = hintStages[static_cast<std::size_t>(stage - 1)];
    return std::string("stage ") + std::to_string(stage) + " (" + named.text.en + ", \"" + named.flag + "\")";
}

std::string carriedText(const StoreSnapshot& keys) {
    std::string text;
    for (const std::string& entry : inventoryOf(keys)) text += (text.empty() ? "" : " ") + entry;
    return text.empty() ? "nothing" : text;
}

// The states marked, and every state from which one of them can be reached.
std::vector<char> closure(std::vector<char> marked, const std::vector<std::vector<std::size_t>>& before) {
    std::deque<std::size_t> queue;
    for (std::size_t s = 0; s < marked.size(); ++s)
        if (marked[s]) queue.push_back(s);
    while (!queue.empty()) {
        const std::size_t t = queue.front();
        queue.pop_front();
        for (const std::size_t s : before[t])
            if (!marked[s]) {
                marked[s] = 1;
                queue.push_back(s);
            }
    }
    return marked;
}

}  // namespace

void Explorer::noteClue(int detailId, const StoreSnapshot& keys, std::set<int>& seen) const {
    for (const clues::Clue& clue : clues::all())
        if (clue.view == detailId && showsClueOf(clue, readerOfKeys(keys))) seen.insert(clue.lock);
}

void Explorer::inspectState(std::size_t index) {
    const StoreSnapshot keys = keysOf(index);
    if (intOf(keys, keys::noTouch) == 1) {
        fault_ = Fault{.check = 'b', .what = "\"NoTouch\" stays set: every tap is ignored from here on", .path = pathTo(index)};
        return;
    }
    loom::MemorySettingsStore store;
    for (const auto& [key, value] : keys) {
        if (const int* integer = std::get_if<int>(&value)) store.setInt(key, *integer);
        else store.setString(key, std::get<std::string>(value));
    }
    for (const ledger::Finding& finding : ledger::check(store)) {
        fault_ = Fault{.check = 'b', .what = "item " + finding.item + " " + finding.problem, .path = pathTo(index)};
        return;
    }
}

void Explorer::checkGraph() {
    const std::size_t count = states_.size();
    std::vector<std::vector<std::size_t>> before(count);
    for (std::size_t s = 0; s < count; ++s)
        for (const std::size_t t : states_[s].next) before[t].push_back(s);

    std::vector<char> escapes(count);
    for (std::size_t s = 0; s < count; ++s) escapes[s] = states_[s].escapes ? 1 : 0;
    const std::vector<char> canEscape = closure(escapes, before);
    for (std::size_t s = 0; s < count; ++s) {
        if (canEscape[s]) continue;
        const int stage = stageOf(readerOf(s));
        std::string what = "dead end: the escape can no longer be reached from here";
        if (stage > 0) what += "; the hint screen names " + stageText(stage) + ", which can no longer be done";
        what += "; carried: " + carriedText(keysOf(s));
        fault_ = Fault{.check = 'a', .what = what, .path = pathTo(s)};
        return;
    }

    checkCoverage();
    if (fault_) return;
    checkClues();
    if (fault_) return;
    checkHintStages(before);
}

// (c): every detail view and main view shown, every event raised, every lock opened.
void Explorer::checkCoverage() {
    for (const int id : options_.mustShow)
        if (!shownIds_.contains(id)) return missingView(id);
    for (const int code : options_.mustReach)
        if (!firstMain_.contains(code)) return missingMainView(code);
    if (!options_.fromNewGame) return;
    for (const int id : detail_views::contentIds())
        if (!shownIds_.contains(id)) return missingView(id);
    for (const int code : mainViewsToReach())
        if (!firstMain_.contains(code)) return missingMainView(code);
    for (const int id : eventsToRaise())
        if (!events_.contains(id)) {
            fault_ = Fault{.check = 'c', .what = "event " + std::to_string(id) + " is never raised", .path = {}};
            return;
        }
    for (const locks::LockRow& row : locks::lockRows()) {
        // The keypad's flag is written by the move that leaves the house.
        bool opened = !row.opensFlag && events_.contains(row.event);
        for (std::size_t s = 0; s < states_.size() && !opened; ++s)
            opened = row.opensFlag && (valueAt(s, row.opensFlag) != 0 || (row.id == locks::doorKeypad && states_[s].escapes));
        if (!opened) {
            fault_ = Fault{.check = 'c', .what = "lock " + std::to_string(row.id) + " never opens", .path = {}};
            return;
        }
    }
}

// Every lock still closed at the start shows its clue somewhere while it is closed.
void Explorer::checkClues() {
    for (const locks::LockRow& row : locks::lockRows()) {
        const clues::Clue* clue = clues::of(row.id);
        if (isOpen(row, readerOf(0))) continue;
        bool seen = clue && clue->view != 0 && cluesSeen_.contains(row.id);
        for (std::size_t s = 0; clue && clue->view == 0 && s < states_.size() && !seen; ++s) seen = showsClueOf(*clue, readerOf(s));
        if (seen) continue;
        const std::string about = "the clue of lock " + std::to_string(row.id) + (clue ? std::string(" (") + clue->picture + ")" : std::string(" (none)")) + " is never shown while the lock is closed";
        if (clue && clue->view != 0 && !shownIds_.contains(clue->view)) {
            missingView(clue->view);
            if (fault_) fault_->what = about + ": " + fault_->what;
        } else {
            fault_ = Fault{.check = 'c', .what = about, .path = {}};
        }
        return;
    }
}

// (d): the stage named must still be reachable.
void Explorer::checkHintStages(const std::vector<std::vector<std::size_t>>& before) {
    const std::size_t count = states_.size();
    std::map<int, std::vector<char>> stageDone;
    for (std::size_t s = 0; s < count; ++s) {
        const int stage = stageOf(readerOf(s));
        if (stage == 0 && s == 0 && startEscapes_) continue;
        if (stage == 0) {
            fault_ = Fault{.check = 'd', .what = "every hint stage is done but the house is not left: the hint screen names nothing", .path = pathTo(s)};
            return;
        }
        if (!stageDone.contains(stage)) {
            std::vector<char> marked(count);
            const char* flag = hintStages[static_cast<std::size_t>(stage - 1)].flag;
            for (std::size_t t = 0; t < count; ++t)
                marked[t] = (valueAt(t, flag) != 0 || (stage == hintStageCount && states_[t].escapes)) ? 1 : 0;
            stageDone.emplace(stage, closure(std::move(marked), before));
        }
        if (!stageDone[stage][s]) {
            fault_ = Fault{.check = 'd', .what = "the hint screen names " + stageText(stage) + ", which can no longer be done", .path = pathTo(s)};
            return;
        }
    }
}

// (c) for a detail view never shown: where the catalogue lays a way to it, if any view
// that was shown does.
void Explorer::missingView(int id) {
    std::string what = "detail view " + std::to_string(id) + " is never shown";
    std::vector<std::string> path;
    for (const detail_views::Provider provider : detail_views::providers)
        for (const detail_views::View& view : provider().views)
            for (const detail_views::Spot& spot : view.spots)
                if (path.empty() && (spot.to == id || spot.toWhenSet == id))
                    if (const auto found = firstShown_.find(view.id); found != firstShown_.end()) {
                        what += "; the catalogue lays a hotspot to it in view " + std::to_string(view.id) +
                                ", shown at the end of this path, but none is there to tap";
                        path = pathThrough(found->second.first, found->second.second);
                    }
    fault_ = Fault{.check = 'c', .what = what, .path = path};
}

// (c) for a main view never shown: a main view of its room a turn away, or one whose back
// button leads to it, that was shown.
void Explorer::missingMainView(int code) {
    std::string what = "main view " + std::to_string(code) + " is never shown";
    std::vector<std::string> path;
    auto leadsThere = [&](int from, const std::string& how) {
        const auto found = firstMain_.find(from);
        if (!path.empty() || found == firstMain_.end()) return;
        what += "; it is " + how + " main view " + std::to_string(from) + ", shown at the end of this path";
        path = pathThrough(found->second.first, found->second.second);
    };
    const int room = view_code::roomOf(code), direction = view_code::directionOf(code);
    for (const int turn : {1, view_code::directions - 1})
        leadsThere(room * 10 + (direction + turn) % view_code::directions, "a turn from");
    for (const int from : view_code::every)
        if (const MainViewExit* exit = mainViewExitAt(from); exit && exit->event == 0 && exit->room * 10 + exit->dir == code)
            leadsThere(from, "the way back from");
    fault_ = Fault{.check = 'c', .what = what, .path = path};
}

}  // namespace prove
