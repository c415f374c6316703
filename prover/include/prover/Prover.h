#pragma once
// The house proves itself: every state reachable from a saved game is explored with the
// game's own code, headless and in-process, and four things are checked of them:
//   (a) from every reachable state the escape is still reachable;
//   (b) no reachable state breaks the item ledger or keeps "NoTouch" set;
//   (c) every detail id, main view, event and lock is reached from a new game;
//   (d) before the escape, the hint screen's stage names a step not yet done that can still be done.
// A fault comes with the shortest script of driver lines that plays from the start to it.
//
//   prove::Options options{.start = prove::newGame()};
//   const prove::Result result = prove::prove(options);
//   if (result.fault) for (const std::string& line : result.fault->path) std::cout << line << '\n';
//
// What a state is: the saved keys minus bookkeeping (play time, tap count, last tag, hint
// count, position, selection, close-up), the inventory as a sorted multiset, and the views
// reachable under those keys explored once (see the README for what this assumes).
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "state/StoreSnapshot.h"

class BXGame;
namespace loom {
class SettingsStore;
}

namespace prove {

// Each exploring thread holds a game of its own; past this many they add more memory than speed.
inline constexpr unsigned maxThreads = 8;

// The saved keys of a new game (a reset store).
StoreSnapshot newGame();

// Changed content, for trying the prover on a house with a planted fault.
struct Hooks {
    // Runs after every move on the saved game, as content that writes something else would.
    std::function<void(loom::SettingsStore& store)> afterMove{};
    // Runs on every view once it is laid, before its moves are read (may remove hotspots).
    std::function<void(BXGame& game)> afterView{};
};

struct Options {
    StoreSnapshot start{};
    // True when start is a new game: (c) is checked. (A start that has never entered the
    // game closes the how-to first.)
    bool fromNewGame = true;
    Hooks hooks{};
    std::vector<int> mustShow{};       // detail ids (c) requires from any start
    std::vector<int> mustReach{};      // main view codes (c) requires from any start
    std::ostream* progress = nullptr;  // a line now and then on long runs
    // Threads exploring at once; 0: one per processor this process may run on, at most
    // maxThreads. The result is the same whatever the number.
    unsigned threads = 0;
};

struct Fault {
    char check = 'a';               // 'a'..'d', or 'x' when an assumption of the abstraction fails
    std::string what;               // names the item, view, event or lock concerned
    std::vector<std::string> path;  // driver lines from the start to the state
};

// An arrow of the puzzle-dependency chart: `from` is needed before `to` can happen.
struct Dependency {
    std::string from, to;
    bool operator<(const Dependency& other) const { return std::tie(from, to) < std::tie(other.from, other.to); }
};

struct Result {
    std::size_t states = 0, moves = 0, views = 0;
    std::size_t runs = 0;  // times the game was played to learn what a view offers or a move does
    unsigned threads = 0;  // the threads that explored
    // Every state found, as a hash of what identifies it (its progress keys and the items
    // carried), in increasing order: two proofs found the same states when these are equal.
    std::vector<std::size_t> stateHashes;
    std::optional<Fault> fault;
    std::set<std::string> milestones;   // chart nodes
    std::set<Dependency> dependencies;  // chart arrows, transitively reduced
};

Result prove(const Options& options);

// The lines played from the start the way the prover plays them (its engine, the content
// hooks run after every line); the saved keys at the end. A fault's path replays to it.
StoreSnapshot replay(const Options& options, const std::vector<std::string>& lines);

// The report: the summary and its last line, or the fault and its path.
void printReport(const Result& result, std::ostream& out);

}  // namespace prove
