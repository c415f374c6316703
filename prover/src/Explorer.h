#pragma once
// The exploration: every state reachable from the start, each entered again from its saved
// keys and every view under them walked, every move played from a freshly restored game.
// The states and the moves between them are kept; the checks run over them at the end.
#include <cstddef>
#include <map>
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

namespace clues {
struct Clue;
}

namespace prove {

struct State {
    StoreSnapshot keys;
    std::size_t parent = 0;          // the state it was first reached from
    std::vector<std::string> lines;  // from the parent's main view to this state's
    std::vector<std::size_t> next;
    bool escapes = false;  // one move from here is the escape
};

class Explorer {
public:
    explicit Explorer(const Options& options) : options_(options) {}

    // The start as the prover sees it, then the lines played one by one with the content
    // hooks after each; the keys at the end.
    StoreSnapshot replay(const std::vector<std::string>& lines);
    Result run();

private:
    // A view entered: what it offers.
    struct Entered {
        ReadSet reads;
        bool ok = false;
        std::string view;
        int mainCode = -1;  // the main view's code; -1 for a detail view
        std::vector<Move> moves;
    };
    // A move played from a view: what it did.
    struct Played {
        enum class Outcome {
            nothing,
            view,
            progress,
            escape,
            stuck
        } outcome = Outcome::nothing;
        ReadSet reads;
        bool selectionRead = false;
        std::vector<std::string> lines;  // the move, then back to a main view
        // progress: every key it wrote, with what it left there (nothing: erased); the keys of
        // the next state are the state's with these.
        std::vector<std::pair<std::string, std::optional<loom::StoredValue>>> effect;
        std::string view;  // view: the view it showed
        int mainCode = -1;
        int detailId = 0;  // view: the detail view it showed, 0 for a main view
        std::vector<int> events;
    };
    struct EdgeRecord {
        std::size_t from = 0, to = 0;
        std::vector<int> events;
    };

    // ---- the engine and its runs (Explorer.cpp) -----------------------------------------
    void prepareEngine();
    // A fresh game scene resumed from keys, the way the game is entered again; from here
    // on the store watches what the game reads.
    BXGame* restore(const StoreSnapshot& keys);
    BXGame* enter(const StoreSnapshot& keys, const std::vector<std::string>& lines);
    StoreSnapshot begin(std::vector<std::string>& prefix);
    ReadSet takeReads();
    const Entered& entered(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                           const std::string& viewKey, bool closeUps);
    const Played& played(const StoreSnapshot& keys, const Flat& flat, const std::vector<std::string>& lines,
                         const std::string& viewKey, const Move& move, const std::string& id);

    // ---- the states (Exploration.cpp) ---------------------------------------------------
    void explore(std::size_t index);
    std::size_t add(StoreSnapshot keys, std::size_t parent, std::vector<std::string> lines);
    void noteMainView(int code, std::size_t state, const std::vector<std::string>& lines);
    std::vector<std::string> pathTo(std::size_t state) const;
    std::vector<std::string> pathThrough(std::size_t state, const std::vector<std::string>& more) const;
    Result finish(Result& result);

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
    void noteClue(int detailId, const StoreSnapshot& keys);

    // ---- the chart (Milestones.cpp) -------------------------------------------------------
    void chart(Result& result) const;

    const Options& options_;
    loom::Ref<loom::Scene> scene_;
    std::vector<State> states_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<EdgeRecord> edges_;
    std::set<int> shownIds_, events_;
    std::set<int> cluesSeen_;                                                     // locks whose clue was shown while they were closed
    std::map<int, std::pair<std::size_t, std::vector<std::string>>> firstShown_;  // detail id: state, lines
    std::map<int, std::pair<std::size_t, std::vector<std::string>>> firstMain_;   // main view code: state, lines
    std::size_t moves_ = 0, views_ = 0;
    bool startEscapes_ = false;  // the start was the escape already under way
    std::optional<Fault> fault_;
    WatchingStore::Watch watch_;
    KeyNumbers keyNumbers_;
    std::unordered_map<std::string, int> viewNumbers_;
    std::unordered_map<std::string, Memo<Entered>> enteredCache_;
    std::unordered_map<std::string, Memo<Played>> playedCache_;
};

}  // namespace prove
