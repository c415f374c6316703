#pragma once
// What a player does at each hint stage, in both languages, as the walkthrough pages list it.
// The clue and the answer of a lock stage come from the game's own tables (Clues.h,
// LockRows.h); these are the steps around them, and the views where they happen.
#include <span>

#include "state/Text.h"

namespace pages {

struct Step {
    int stage = 0;                  // the hint stage, 1..24; a stage's steps are in order
    const char* picture = nullptr;  // the view where the step happens, a picture without extension; nullptr: none
    text::Pair text;
};

std::span<const Step> stageSteps();

}  // namespace pages
