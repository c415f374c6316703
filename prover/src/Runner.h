#pragma once
// One thread's game: the engine it runs on, the store a run plays on, and the runs of the
// exploration (a view entered, a move played), each looked up in the explorer's memos first.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Explorer.h"
#include "WatchingStore.h"
#include "app/DriverLines.h"
#include "loom/Node.h"

class BXGame;

namespace prove {

// Where a run starts: resumed from the state's keys (the values it is looked up by), then
// `lines` played.
struct Start {
    const Flat* flat = nullptr;
    const Lines* lines = nullptr;
    int way = 0;  // the lines, numbered
};

class Runner {
public:
    // Prepares this thread's engine; the destructor puts it back.
    explicit Runner(const Explorer& explorer);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // A fresh game scene resumed from a state's values, the way the game is entered again;
    // from here on the store watches what the game reads.
    BXGame* restore(const Flat& keys);
    // Restored as the start says, the content hooks after each view.
    BXGame* enter(const Start& start);
    // The keys read since the last restore, by number in increasing order.
    std::vector<int> takeReads();

    const Entered& entered(const Start& start, bool closeUps);
    const Played& played(const Start& start, const Entered& view, std::size_t move);
    // A view just shown by a move played here: entered on the game that shows it, and its
    // first move no memo holds played there, before the game is entered anew for another.
    // Their outcomes wait in the memos for the walk to reach the view.
    void lookAhead(const Start& start);

private:
    // Every key the run wrote, with what it left there.
    Writes writes();
    // A driver line as the script driver reads it, read once; nullptr for one that plays nothing.
    const ScriptCommand* parsed(std::uint32_t line);
    // The game entered for a view and not touched since: the first move played there that no
    // memo holds is played on it instead of on a game entered again, as it would be the same.
    bool untouchedAt(const Start& start) const { return live_.flat == start.flat->serial() && live_.way == start.way; }
    BXGame* resumeUntouched();

    const Explorer& explorer_;
    KeyIndex keys_;
    loom::Ref<loom::Scene> scene_;
    WatchingStore::Watch watch_;
    WatchingStore* store_ = nullptr;  // the director's, from the last restore
    struct Live {
        std::uint64_t flat = ~std::uint64_t{0};
        int way = -1;
        std::size_t reads = 0;  // what the game had read once entered
        bool selectionRead = false;
    } live_;
    std::set<int> shown_;
    std::vector<std::optional<ScriptLine>> parsed_;  // by line number
};

}  // namespace prove
