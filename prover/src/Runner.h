#pragma once
// One thread's game: the engine it runs on, the store a run plays on, and the runs of the
// exploration (a view entered, a move played), each looked up in the explorer's memos first.
#include <set>
#include <string>
#include <vector>

#include "Explorer.h"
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

    // A fresh game scene resumed from keys, the way the game is entered again; from here
    // on the store watches what the game reads.
    BXGame* restore(const StoreSnapshot& keys);
    // Restored as the start says, the content hooks after each view.
    BXGame* enter(const StoreSnapshot& keys, const Start& start);
    // The keys read since the last restore, by number in increasing order.
    std::vector<int> takeReads();

    const Entered& entered(const StoreSnapshot& keys, const Start& start, bool closeUps);
    const Played& played(const StoreSnapshot& keys, const Start& start, const Entered& view, std::size_t move,
                         const std::string& id);

private:
    // Every key the run wrote, with what it left there.
    Writes writes();

    const Explorer& explorer_;
    loom::Ref<loom::Scene> scene_;
    WatchingStore::Watch watch_;
    std::set<int> shown_;
};

}  // namespace prove
