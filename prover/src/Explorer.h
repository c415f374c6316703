#pragma once
// The exploration: every state reachable from the start, each entered again from its saved
// keys and every view under them walked, every move played from a freshly restored game.
// The states and the moves between them are kept; the checks run over them at the end.
//
// States are explored a batch at a time, each batch on every thread, and what each state
// found is then taken in state order, while the next batch is explored: the states, their
// numbers and paths, and every check come out as one thread exploring them in order would
// leave them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Moves.h"
#include "RunMemo.h"
#include "StateAbstraction.h"
#include "prover/Prover.h"
#include "state/Keys.h"

namespace prove {

struct State {
    std::vector<ValueNumber> values;  // its saved keys, by number
    std::size_t parent = 0;           // the state it was first reached from
    Lines lines;                      // from the parent's main view to this state's
    std::vector<std::size_t> next;
    bool escapes = false;  // one move from here is the escape
};

// Keys written, by number, with what they held at the end (absentValue: erased).
using Writes = std::vector<std::pair<int, ValueNumber>>;

// A move played from a view: what it did.
struct Played {
    enum class Outcome {
        nothing,
        view,
        progress,
        escape,
        stuck
    } outcome = Outcome::nothing;
    bool selectionRead = false;
    Lines lines;  // the move, then (progress) back to a main view
    // progress: every key the run wrote, with what it left there; the keys of the next state
    // are the state's with these over them.
    Writes writes;
    int view = -1;     // view: what identifies the view it showed, numbered
    int nextWay = -1;  // view: the way there and these lines, numbered
    int mainCode = -1;
    int detailId = 0;  // view: the detail view it showed, 0 for a main view
    std::vector<int> events;
};

// A view entered: what it offers.
struct Entered {
    bool ok = false;
    int view = -1;      // what identifies the view shown, numbered
    int mainCode = -1;  // the main view's code; -1 for a detail view
    std::vector<Move> moves;
    std::vector<Memo<Played>*> played;  // each move's memo
};

// How a view of a state is entered again: the game resumed from the state's keys, then the
// way there played from the state's main view. (Resuming nearer, at a view built directly,
// would spare the way's frames, but a resumed game is not the game walked there: a turn saves
// no facing, and a close-up built at once differs from one tapped to in what follows.)
struct Arrival {
    int step = -1;  // the way there (Found::steps); -1: the state's main view
    Lines lines;
    int way = 0;  // the lines, numbered
};

// What exploring one state found, in the order it found it.
struct Found {
    // The ways walked: each a move from the view the way `from` leads to (-1: the main view).
    struct Step {
        int from = -1;
        const Played* move = nullptr;
    };
    struct Note {
        enum class Kind {
            mainView,  // a main view shown at the end of `step`
            detailView,
            next,  // a move that changed progress: `child`
            stuck
        } kind = Kind::mainView;
        int code = 0;   // the main view's code or the detail id
        int step = -1;  // the way there
        Lines more{};   // lines after the way
        std::size_t child = 0;
    };
    struct Child {
        Overlay over;    // what the move wrote over the state's keys
        std::string id;  // the identity of the keys it leaves, made on the exploring thread
        int mainCode = -1;
        std::vector<int> events;
    };
    std::vector<Step> steps;
    std::vector<Note> notes;
    std::vector<Child> children;
    std::set<int> events, cluesSeen;
    std::size_t moves = 0, views = 0;
    bool escapes = false;

    // The driver lines of a way, from the state's main view.
    Lines linesOf(int step) const;
};

class Explorer {
public:
    explicit Explorer(const Options& options) : options_(options) {}

    // The start as the prover sees it, then the lines played one by one with the content
    // hooks after each; the keys at the end.
    StoreSnapshot replay(const std::vector<std::string>& lines);
    Result run();

private:
    friend class Runner;

    // ---- the states (Exploration.cpp) ---------------------------------------------------
    // Every state from the start explored, a batch at a time on every thread.
    void explore();
    // One state, from its keys resumed; reads nothing of the states, which grow meanwhile.
    Found explore(class Runner& runner, const StoreSnapshot& keys) const;
    void take(std::size_t index, Found& found);
    // The state of this identity, numbered when new with the keys made then.
    std::size_t add(const std::string& id, std::size_t parent, const std::vector<std::string>& lines,
                    const std::function<StoreSnapshot()>& keys);
    void noteMainView(int code, std::size_t state, const std::vector<std::string>& lines);
    std::vector<std::string> pathTo(std::size_t state) const;
    std::vector<std::string> pathThrough(std::size_t state, const std::vector<std::string>& more) const;
    Result finish(Result& result);

    // ---- a state's keys and driver lines, numbered (Exploration.cpp) ---------------------
    Lines numbered(const std::vector<std::string>& lines) const;
    std::vector<std::string> textOf(const Lines& lines) const;
    StoreSnapshot keysOf(std::size_t state) const;
    // A key's value as an int (0 when the state lacks it), and a reader of them for the checks.
    int valueAt(std::size_t state, std::string_view key) const;
    auto readerOf(std::size_t state) const {
        return [this, state](std::string_view key) { return valueAt(state, key); };
    }

    // ---- the checks (Checks.cpp) ---------------------------------------------------------
    // Checks (b) on a state just found, on a store holding its keys.
    void inspectState(std::size_t index);
    // Checks (a), (c) and (d) once every state is known.
    void checkGraph();
    void checkCoverage();
    void checkClues();
    void checkHintStages(const std::vector<std::vector<std::size_t>>& before);
    void missingView(int id);
    void missingMainView(int code);
    // The locks whose clue the detail view shows under these keys, into `seen`.
    void noteClue(int detailId, const StoreSnapshot& keys, std::set<int>& seen) const;

    // ---- the chart (Milestones.cpp) -------------------------------------------------------
    void chart(Result& result) const;

    const Options& options_;
    std::vector<State> states_;
    std::unordered_map<std::string, std::size_t> index_;
    struct EdgeRecord {
        std::size_t from = 0, to = 0;
        std::vector<int> events;
    };
    std::vector<EdgeRecord> edges_;
    std::set<int> shownIds_, events_;
    std::set<int> cluesSeen_;                                                     // locks whose clue was shown while they were closed
    std::map<int, std::pair<std::size_t, std::vector<std::string>>> firstShown_;  // detail id: state, lines
    std::map<int, std::pair<std::size_t, std::vector<std::string>>> firstMain_;   // main view code: state, lines
    std::size_t moves_ = 0, views_ = 0;
    bool startEscapes_ = false;  // the start was the escape already under way
    std::optional<Fault> fault_;

    // Shared by the exploring threads.
    mutable KeyNumbers keyNumbers_;
    mutable ValueNumbers valueNumbers_;
    mutable KeySets keySets_;
    const int roomKey_ = keyNumbers_.of(keys::lastRroomID), directionKey_ = keyNumbers_.of(keys::lastDirID);
    mutable TextNumbers viewNumbers_;
    mutable Ways ways_;
    mutable LineNumbers lineNumbers_;
    // By the way played to the view and where the player stands as it begins, and whether
    // close-ups are worked there; by that and the move.
    mutable MemoTable<Entered, std::uint64_t> entered_;
    mutable MemoTable<Played, std::string> played_;
    mutable std::atomic<std::size_t> runs_{0};
    mutable std::mutex shownMutex_;
    mutable std::set<int> shownByRuns_;  // every detail id a run built, from each runner as it ends
};

}  // namespace prove
