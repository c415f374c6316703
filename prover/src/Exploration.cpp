/*
 * Builds the graph of states reachable from the start, breadth first, and hands it to the checks.
 * The opening is played once to make state 0; then batches of states go to the crew, whose threads
 * walk each state's views and moves and only record what they find. The calling thread takes those
 * findings in state order, numbering new states, so the result does not depend on which thread was
 * faster. A state keeps its parent and the lines played from it, from which the path to a fault is
 * rebuilt.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "Crew.h"
#include "Runner.h"
#include "game/SceneLinks.h"
#include "game/ScreenPoints.h"
#include "loom/Director.h"
#include "state/Keys.h"

namespace prove {
namespace {

// Far more than the house has; a runaway (a counter saved as progress) stops here.
constexpr std::size_t stateLimit = 400000;
// States explored at once, spread over the threads; what they find is then taken in order.
constexpr std::size_t batchSize = 64;
// run() clears both memo tables by this one count, so they must have equally many shards.
constexpr std::size_t shardCount = MemoTable<Played, std::string>::shardCount;

// Marks the keys as those of a game already entered: explore() takes continuePlay 0 to mean that
// the how-to must be closed first.
StoreSnapshot resumed(StoreSnapshot keys) {
    keys.insert_or_assign(keys::continuePlay, 1);
    return keys;
}

}  // namespace

StoreSnapshot Explorer::replay(const std::vector<std::string>& lines) {
    Runner runner(*this);
    runner.restore(Flat(options_.start, keyNumbers_, valueNumbers_, keySets_));
    Player player;
    for (const std::string& line : lines) {
        player.play(line);
        // The view hook needs a running game and is skipped when there is none; the move hook runs
        // after every line all the same.
        if (BXGame* game = runningGame(); game && options_.hooks.afterView) options_.hooks.afterView(*game);
        if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
    }
    return readAll(loom::director().settings());
}

Result Explorer::run() {
    Result result;
    explore();
    // The memos are of no more use: dropped on the other threads while the checks run.
    std::atomic<std::size_t> shard{0};
    // The counter gives each shard to one thread only. With n shards a table, 0 to n - 1 clear
    // entered_ and n clears shard 0 of played_.
    auto drop = [&] {
        for (std::size_t at; (at = shard.fetch_add(1)) < 2 * shardCount;)
            at < shardCount ? entered_.clear(at) : played_.clear(at - shardCount);
    };
    std::vector<std::thread> droppers;
    // One helper fewer than the threads allowed, since the calling thread joins in below: 4
    // threads make 3 droppers.
    for (unsigned helper = 1; helper < threadsFor(options_); ++helper) droppers.emplace_back(drop);
    // Must come after explore(), when the runners have ended, and before checkGraph(), which looks
    // for detail views in shownIds_.
    shownIds_.insert(shownByRuns_.begin(), shownByRuns_.end());
    if (!fault_) checkGraph();
    finish(result);
    drop();
    // The droppers use shard and the two tables by reference, so they must end before this
    // returns.
    for (std::thread& dropper : droppers) dropper.join();
    return result;
}

void Explorer::explore() {
    const auto started = std::chrono::steady_clock::now();
    Runner runner(*this);
    std::vector<std::string> prefix;
    {
        const bool howTo = intOf(options_.start, keys::continuePlay) == 0;
        runner.restore(Flat(options_.start, keyNumbers_, valueNumbers_, keySets_));
        Player player;
        if (howTo) {
            player.frames(30);
            // The tap becomes part of the prefix, so a path replayed from the same start closes
            // the how-to as well.
            player.tap(screen_points::howToClose);
        }
        player.settle(true);
        // State 0 keeps these lines as its own, so every path begins with them.
        prefix = player.take();
        // A game stopped after the door opened goes on to the ending by itself.
        startEscapes_ = escaped();
        if (options_.hooks.afterMove) options_.hooks.afterMove(loom::director().settings());
    }
    // Read after the hook, so that state 0 holds what the hook wrote.
    StoreSnapshot first = readAll(loom::director().settings());
    runner.takeReads();
    // State 0 is its own parent, and pathTo() stops there.
    add(progressId(first), 0, prefix, [&] { return first; });
    inspectState(0);
    states_[0].escapes = startEscapes_;
    // The calling thread works in finish(), so it is not counted among the helpers; with one
    // thread in all, finish() does the whole batch.
    Crew crew(*this, threadsFor(options_) - 1);
    // A batch's states are read out before it starts: taking the last batch adds states.
    struct Batch {
        std::size_t first = 0;
        std::vector<StoreSnapshot> keys;
        std::vector<Found> found;
    };
    // The batch lives on the heap because the work keeps a plain pointer to it, which stays valid
    // when the owner moves from running to done.
    auto launch = [&](std::size_t first) {
        auto batch = std::make_unique<Batch>();
        batch->first = first;
        // Takes up to 64 of the states known now: with 70 states and first at 64, the batch holds
        // 6.
        for (std::size_t index = first; index < std::min(states_.size(), first + batchSize); ++index)
            batch->keys.push_back(resumed(keysOf(index)));
        batch->found.resize(batch->keys.size());
        // Each item writes only its own slot, and the slots are made beforehand, so the threads
        // need no lock here.
        crew.start(batch->keys.size(), [this, into = batch.get()](Runner& own, std::size_t item) {
            into->found[item] = explore(own, into->keys[item]);
        });
        return batch;
    };
    // A start that already escapes is not explored: index 1 does not exist yet, so no batch is
    // launched and it stays the only state.
    const std::size_t firstExplored = startEscapes_ ? 1 : 0;
    std::unique_ptr<Batch> running = firstExplored < states_.size() ? launch(firstExplored) : nullptr;
    while (running) {
        // The crew holds one batch at a time, so this one must be finished before the next is
        // launched.
        crew.finish(runner);
        const std::unique_ptr<Batch> done = std::move(running);
        const std::size_t end = done->first + done->found.size();
        // The states known now are explored while this batch is taken.
        if (end < states_.size()) running = launch(end);
        for (std::size_t index = done->first; index < end && !fault_; ++index) {
            // Checked before each state is taken, so the limit can be passed only by what one
            // state adds.
            if (states_.size() > stateLimit) {
                fault_ = Fault{.check = 'x', .what = "more than " + std::to_string(stateLimit) + " states: a counter is saved as progress?", .path = pathTo(index)};
                break;
            }
            take(index, done->found[index - done->first]);
            if (options_.progress && index % 200 == 199)
                *options_.progress << "prove: " << index + 1 << " of " << states_.size() << " states explored, "
                                   << moves_ << " moves, " << runs_.load() << " runs of the game, "
                                   << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                                   << " s\n";
        }
        if (fault_) {
            // Helpers may still be writing into the running batch, which must not be destroyed
            // under them.
            if (running) crew.finish(runner);
            break;
        }
        // Needed when nothing lay beyond the batch until it was taken: state 0 alone ends at 1,
        // and if taking it adds three states, launch(1) explores 1 to 3.
        if (!running && end < states_.size()) running = launch(end);
    }
}  // every runner has ended here: the detail ids their runs built are all in shownByRuns_

// Runs after a fault too; the figures then cover what was taken up to it.
Result Explorer::finish(Result& result) {
    result.states = states_.size();
    result.moves = moves_;
    result.views = views_;
    result.runs = runs_.load();
    result.threads = threadsFor(options_);
    for (const auto& [id, index] : index_) result.stateHashes.push_back(std::hash<std::string>{}(id));
    std::sort(result.stateHashes.begin(), result.stateHashes.end());
    result.fault = fault_;
    chart(result);
    return result;
}

// Returns the number of the state with this id, adding it if new. A known state keeps its first
// parent and lines; as states are taken in order, these give a way with the fewest progress moves.
// The keys are asked for only when the state is new, which spares building them for the many ways
// to a known one.
std::size_t Explorer::add(const std::string& id, std::size_t parent, const std::vector<std::string>& lines,
                          const std::function<StoreSnapshot()>& keys) {
    if (const auto found = index_.find(id); found != index_.end()) return found->second;
    State state;
    state.values = numberedValues(keys(), keyNumbers_, valueNumbers_);
    state.parent = parent;
    state.lines = numbered(lines);
    states_.push_back(std::move(state));
    index_.emplace(id, states_.size() - 1);
    return states_.size() - 1;
}

// Follows the parents back to state 0, then joins the lines forwards: for state 5 with parent 2,
// whose parent is 0, the lines of 0, 2 and 5.
std::vector<std::string> Explorer::pathTo(std::size_t state) const {
    std::vector<std::size_t> chain;
    for (std::size_t at = state;; at = states_[at].parent) {
        chain.push_back(at);
        if (at == 0) break;
    }
    std::vector<std::string> path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        for (const std::uint32_t line : states_[*at].lines) path.push_back(lineNumbers_.at(line));
    return path;
}

// A value's position is its key's number; absentValue marks a key that is not stored and is left
// out.
StoreSnapshot Explorer::keysOf(std::size_t state) const {
    StoreSnapshot keys;
    const std::vector<ValueNumber>& values = states_[state].values;
    for (std::size_t key = 0; key < values.size(); ++key)
        if (values[key] != absentValue) keys.emplace(keyNumbers_.at(static_cast<int>(key)), valueNumbers_.value(values[key]));
    return keys;
}

// Reads one key without building the whole snapshot. A key numbered after the state was stored may
// lie past the end of its values and reads as 0, like an absent one.
int Explorer::valueAt(std::size_t state, std::string_view key) const {
    const auto number = static_cast<std::size_t>(keyNumbers_.of(std::string(key)));
    const std::vector<ValueNumber>& values = states_[state].values;
    return number < values.size() && values[number] != absentValue ? loom::storedAsInt(valueNumbers_.value(values[number])) : 0;
}

std::vector<std::string> Explorer::pathThrough(std::size_t state, const std::vector<std::string>& more) const {
    std::vector<std::string> path = pathTo(state);
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

void Explorer::noteMainView(int code, std::size_t state, const std::vector<std::string>& lines) {
    if (!firstMain_.contains(code)) firstMain_.emplace(code, std::pair{state, lines});
}

Lines Explorer::numbered(const std::vector<std::string>& lines) const {
    Lines numbers;
    numbers.reserve(lines.size());
    for (const std::string& line : lines) numbers.push_back(lineNumbers_.of(line));
    return numbers;
}

std::vector<std::string> Explorer::textOf(const Lines& lines) const {
    std::vector<std::string> text;
    text.reserve(lines.size());
    for (const std::uint32_t line : lines) text.push_back(lineNumbers_.at(line));
    return text;
}

// Gives the lines from the state's main view to a step; step -1 is that view itself and has none.
// If step 2 came from 0 and 0 from -1, the lines are those of 0, then 2.
Lines Found::linesOf(int step) const {
    std::vector<const Played*> moves;
    for (int at = step; at >= 0; at = steps[static_cast<std::size_t>(at)].from) moves.push_back(steps[static_cast<std::size_t>(at)].move);
    Lines lines;
    for (auto move = moves.rbegin(); move != moves.rend(); ++move) lines.insert(lines.end(), (*move)->lines.begin(), (*move)->lines.end());
    return lines;
}

// Every view under the state's keys walked from its main view, every move played there.
// Reads the shared memos and numberings only: states are explored on several threads, while
// the states found are taken.
Found Explorer::explore(Runner& runner, const StoreSnapshot& keys) const {
    Found found;
    const Flat flat(keys, keyNumbers_, valueNumbers_, keySets_);
    const int noLines = ways_.of(Lines{});
    std::vector<Arrival> views{{.step = -1, .lines = {}, .way = noLines}};
    std::vector<int> seen;
    // The list is also the queue: views found below are appended and walked in their turn, so the
    // loop goes by index.
    for (std::size_t v = 0; v < views.size(); ++v) {
        // A copy, because start points at its lines and appending to views may move the elements.
        const Arrival arrival = views[v];
        const Start start{.flat = &flat, .lines = &arrival.lines, .way = arrival.way};
        const Entered& view = runner.entered(start, v == 0);
        if (!view.ok) continue;
        if (v == 0) seen.push_back(view.view);
        if (view.mainCode >= 0) found.notes.push_back({.kind = Found::Note::Kind::mainView, .code = view.mainCode, .step = arrival.step});
        // Targets whose plain tap never looked at the selection.
        std::vector<std::pair<float, float>> blind;
        for (std::size_t m = 0; m < view.moves.size(); ++m) {
            const Move& move = view.moves[m];
            // If the plain tap did not depend on the selection, using an item on the same point
            // would only repeat it. This saves runs only where the tap comes before the item uses
            // in view.moves.
            if (move.kind == Move::Kind::useItem && std::find(blind.begin(), blind.end(), std::pair{move.point.x, move.point.y}) != blind.end())
                continue;
            const Played& result = runner.played(start, view, m);
            if (move.kind == Move::Kind::tap && !result.selectionRead) blind.emplace_back(move.point.x, move.point.y);
            found.events.insert(result.events.begin(), result.events.end());
            switch (result.outcome) {
                case Played::Outcome::nothing: break;
                case Played::Outcome::escape:
                    ++found.moves;
                    found.escapes = true;
                    break;
                case Played::Outcome::stuck:
                    found.notes.push_back({.kind = Found::Note::Kind::stuck, .step = arrival.step, .more = result.lines});
                    return found;
                case Played::Outcome::progress: {
                    ++found.moves;
                    // Holds only the keys the move wrote, pointing at the shared values; a null
                    // pointer stands for a key it removed.
                    Overlay over;
                    over.reserve(result.writes.size());
                    for (const auto& [key, value] : result.writes)
                        over.emplace_back(keyNumbers_.at(key), value == absentValue ? nullptr : &valueNumbers_.value(value));
                    std::sort(over.begin(), over.end());
                    // The note is made before the child is pushed, so the current size is the
                    // index the child will get.
                    found.notes.push_back({.kind = Found::Note::Kind::next, .step = arrival.step, .more = result.lines, .child = found.children.size()});
                    std::string childId = progressId(keys, over);
                    found.children.push_back({.over = std::move(over), .id = std::move(childId), .mainCode = result.mainCode, .events = result.events});
                    break;
                }
                case Played::Outcome::view: {
                    // The step points at the memo's own entry, so the memos must be kept until
                    // this finding is taken; run() drops them only after exploring.
                    found.steps.push_back({.from = arrival.step, .move = &result});
                    const int step = static_cast<int>(found.steps.size()) - 1;
                    if (result.mainCode >= 0) found.notes.push_back({.kind = Found::Note::Kind::mainView, .code = result.mainCode, .step = step});
                    if (result.detailId != 0) {
                        found.notes.push_back({.kind = Found::Note::Kind::detailView, .code = result.detailId, .step = step});
                        noteClue(result.detailId, keys, found.cluesSeen);
                    }
                    // A view already met is not walked again, though its notes above are kept. The
                    // break leaves the switch, and the next move follows.
                    if (std::find(seen.begin(), seen.end(), result.view) != seen.end()) break;
                    seen.push_back(result.view);
                    ++found.moves;
                    ++found.views;
                    views.push_back({.step = step, .lines = joinedLines(arrival.lines, result.lines), .way = result.nextWay});
                    runner.lookAhead({.flat = &flat, .lines = &views.back().lines, .way = views.back().way});
                    break;
                }
            }
        }
    }
    return found;
}

// What a state found, taken in state order: new states numbered, the first ways to views kept.
void Explorer::take(std::size_t index, Found& found) {
    moves_ += found.moves;
    views_ += found.views;
    events_.insert(found.events.begin(), found.events.end());
    cluesSeen_.insert(found.cluesSeen.begin(), found.cluesSeen.end());
    if (found.escapes) states_[index].escapes = true;
    // Joins the way to the note's step with its further lines; a view's note has none, as its step
    // already includes the move that showed it.
    auto linesOf = [&](const Found::Note& note) { return textOf(joinedLines(found.linesOf(note.step), note.more)); };
    for (Found::Note& note : found.notes) {
        switch (note.kind) {
            case Found::Note::Kind::mainView:
                // Tested here as well as in noteMainView(), so that the lines are not built for a
                // view already known.
                if (!firstMain_.contains(note.code)) noteMainView(note.code, index, linesOf(note));
                break;
            case Found::Note::Kind::detailView:
                if (!firstShown_.contains(note.code)) firstShown_.emplace(note.code, std::pair{index, linesOf(note)});
                break;
            case Found::Note::Kind::stuck:
                fault_ = Fault{.check = 'b', .what = "\"NoTouch\" stays set: every tap is ignored from here on", .path = pathThrough(index, linesOf(note))};
                return;
            case Found::Note::Kind::next: {
                Found::Child& child = found.children[note.child];
                // Tells a new state from a known one: with 10 states, a new one gets number 10 and
                // a known one at most 9.
                const std::size_t count = states_.size();
                const std::size_t to = add(child.id, index, linesOf(note), [&] { return laidOver(resumed(keysOf(index)), child.over); });
                // Looked up again after add(), which may have moved the states in memory.
                states_[index].next.push_back(to);
                // Kept for known states too, as each way into a state has its own events. These
                // are moved out, so a finding can be taken only once.
                edges_.push_back({index, to, std::move(child.events)});
                if (to == count) {
                    // No further lines: the path to the new state already ends at this view.
                    if (child.mainCode >= 0) noteMainView(child.mainCode, to, {});
                    inspectState(to);
                    if (fault_) return;
                }
                break;
            }
        }
    }
}

}  // namespace prove
