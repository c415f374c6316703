#pragma once
// The puzzles of the house as one chain of stages, in the order a player meets them. A stage
// is finished once its saved flag is non-zero; the first unfinished one is where the player
// is stuck, and the hint screen names it and opens its walkthrough page.
#include <array>
#include <string>

#include "state/Text.h"

struct HintStage {
    const char* flag;  // saved key; non-zero once the stage is done
    text::Pair text;
};

inline constexpr int hintStageCount = 24;

// Stage n (1..24) is hintStages[n - 1].
extern const std::array<HintStage, hintStageCount> hintStages;

// The number (1..24) of the first stage whose flag reads 0, read from the store now;
// 0 when every stage is finished.
int currentHintStage();

// The walkthrough page of a stage: the configured base address followed by the two-digit
// number and a slash. With every stage finished (0) it is the first stage's page.
std::string walkthroughUrl(int stage);
