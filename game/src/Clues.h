#pragma once
// Where each lock's opening value can be seen: the clue drawn in the house, the view that
// shows it and what must hold for the picture to show it. The clue table of docs/, the
// walkthrough pages and the prover's check that every clue is seen before its lock opens
// are made from this table.
#include <array>
#include <span>

#include "LockRows.h"
#include "state/Text.h"

namespace clues {

struct Clue {
    int lock = 0;                                  // the lock (its panel's id) the clue opens
    int view = 0;                                  // the detail view that shows it; 0: an item's close-up
    const char* picture = nullptr;                 // the picture that shows it, without extension
    std::array<locks::Condition, 2> showsWhile{};  // the view shows the clue only while these hold
    text::Pair what;                               // the clue in words
};

std::span<const Clue> all();

// The clue of a lock; nullptr when it has none.
const Clue* of(int lock);

// The saved flag that finishes the hint stage a lock belongs to: the one its opening writes,
// except where the stage ends a step later. nullptr when the id is no lock.
const char* stageFlagOf(int lock);

}  // namespace clues
