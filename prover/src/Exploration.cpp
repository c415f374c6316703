#include <chrono>
#include <ostream>

#include "Explorer.h"
#include "app/FreshStart.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace prove {
namespace {

// Far more than the house has; a runaway (a counter saved as progress) stops here.
constexpr std::size_t stateLimit = 400000;

StoreSnapshot resumed(StoreSnapshot keys) {
    keys.insert_or_assign(keys::continuePlay, 1);
    return keys;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

Result Explorer::run() {
    const auto started = std::chrono::steady_clock::now();
    Result result;
    std::vector<std::string> prefix;
    StoreSnapshot first = begin(prefix);
    if (fault_) return finish(result);
    add(std::move(first), 0, std::move(prefix));
    inspectState(0);
    states_[0].escapes = startEscapes_;
    for (std::size_t next = startEscapes_ ? 1 : 0; next < states_.size() && !fault_; ++next) {
        if (states_.size() > stateLimit) {
            fault_ = Fault{.check = 'x', .what = "more than " + std::to_string(stateLimit) + " states: a counter is saved as progress?", .path = pathTo(next)};
            break;
        }
        explore(next);
        if (options_.progress && next % 200 == 199)
            *options_.progress << "prove: " << next + 1 << " of " << states_.size() << " states explored, "
                               << moves_ << " moves, "
                               << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                               << " s\n";
    }
    if (!fault_) checkGraph();
    return finish(result);
}

Result Explorer::finish(Result& result) {
    result.states = states_.size();
    result.moves = moves_;
    result.views = views_;
    result.fault = fault_;
    chart(result);
    freshStart();
    return result;
}

std::size_t Explorer::add(StoreSnapshot keys, std::size_t parent, std::vector<std::string> lines) {
    const std::string id = progressId(keys);
    if (const auto found = index_.find(id); found != index_.end()) return found->second;
    State state;
    state.keys = std::move(keys);
    state.parent = parent;
    state.lines = std::move(lines);
    states_.push_back(std::move(state));
    index_.emplace(id, states_.size() - 1);
    return states_.size() - 1;
}

std::vector<std::string> Explorer::pathTo(std::size_t state) const {
    std::vector<std::size_t> chain;
    for (std::size_t at = state;; at = states_[at].parent) {
        chain.push_back(at);
        if (at == 0) break;
    }
    std::vector<std::string> path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        path.insert(path.end(), states_[*at].lines.begin(), states_[*at].lines.end());
    return path;
}

std::vector<std::string> Explorer::pathThrough(std::size_t state, const std::vector<std::string>& more) const {
    std::vector<std::string> path = pathTo(state);
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

void Explorer::noteMainView(int code, std::size_t state, const std::vector<std::string>& lines) {
    if (!firstMain_.contains(code)) firstMain_.emplace(code, std::pair{state, lines});
}

void Explorer::explore(std::size_t index) {
    const StoreSnapshot keys = resumed(states_[index].keys);
    const std::string id = progressId(keys);
    const Flat flat = flatten(keys, keyNumbers_);
    std::vector<std::vector<std::string>> views{{}};  // lines from the state's main view
    std::set<std::string> seen;
    for (std::size_t v = 0; v < views.size() && !fault_; ++v) {
        const std::vector<std::string> at = views[v];
        // The way to the view, numbered once: the memo keys stay short.
        const std::string viewKey =
            std::to_string(viewNumbers_.try_emplace(joined(at), static_cast<int>(viewNumbers_.size())).first->second) + ":";
        const Entered& view = entered(keys, flat, at, viewKey, v == 0);
        if (!view.ok) continue;
        if (v == 0) seen.insert(view.view);
        if (view.mainCode >= 0) noteMainView(view.mainCode, index, at);
        // Targets whose plain tap never looked at the selection.
        std::vector<std::pair<float, float>> blind;
        const std::vector<Move> moves = view.moves;
        for (const Move& move : moves) {
            if (move.kind == Move::Kind::useItem && std::find(blind.begin(), blind.end(), std::pair{move.point.x, move.point.y}) != blind.end())
                continue;
            const Played& result = played(keys, flat, at, viewKey, move, id);
            if (move.kind == Move::Kind::tap && !result.selectionRead) blind.emplace_back(move.point.x, move.point.y);
            events_.insert(result.events.begin(), result.events.end());
            std::vector<std::string> lines = at;
            lines.insert(lines.end(), result.lines.begin(), result.lines.end());
            switch (result.outcome) {
                case Played::Outcome::nothing: break;
                case Played::Outcome::escape:
                    ++moves_;
                    states_[index].escapes = true;
                    break;
                case Played::Outcome::stuck:
                    fault_ = Fault{.check = 'b', .what = "\"NoTouch\" stays set: every tap is ignored from here on", .path = pathThrough(index, lines)};
                    return;
                case Played::Outcome::progress: {
                    ++moves_;
                    const std::size_t count = states_.size();
                    StoreSnapshot after = keys;
                    for (const auto& [key, value] : result.effect) {
                        if (value) after.insert_or_assign(key, *value);
                        else if (const auto found = after.find(key); found != after.end()) after.erase(found);
                    }
                    const std::size_t to = add(std::move(after), index, lines);
                    states_[index].next.push_back(to);
                    edges_.push_back({index, to, result.events});
                    if (to == count) {
                        if (result.mainCode >= 0) noteMainView(result.mainCode, to, {});
                        inspectState(to);
                        if (fault_) return;
                    }
                    break;
                }
                case Played::Outcome::view:
                    if (result.mainCode >= 0) noteMainView(result.mainCode, index, lines);
                    if (result.detailId != 0 && !firstShown_.contains(result.detailId))
                        firstShown_.emplace(result.detailId, std::pair{index, lines});
                    if (result.detailId != 0) noteClue(result.detailId, keys);
                    if (!seen.insert(result.view).second) break;
                    ++moves_;
                    ++views_;
                    views.push_back(std::move(lines));
                    break;
            }
        }
    }
}

}  // namespace prove
