#pragma once
// The puzzles of the house as one chain of stages, in the order a player meets them. A stage
// is finished once its saved flag is non-zero; the first unfinished one is where the player
// is stuck, and the hint screen names it and opens its walkthrough page.
#include <array>
#include <string>
#include <string_view>

#include "state/Text.h"

struct HintStage {
    const char* flag;  // saved key; non-zero once the stage is done
    text::Pair text;
};

// The length of the chain, which sizes every loop and test over the stages; the table's
// definition refuses a count that it does not fill.
inline constexpr int hintStageCount = 24;

// Stage n (1..hintStageCount) is hintStages[n - 1].
extern const std::array<HintStage, hintStageCount> hintStages;

// The number (1..hintStageCount) of the first stage whose flag reads 0, read from the store now;
// 0 when every stage is finished.
int currentHintStage();

// The stage (1..hintStageCount) a flag finishes; 0 when it finishes none (or is nullptr).
int hintStageOf(const char* flag);

// The game's own walkthrough pages sit in this folder of the assets: one index.html for
// all stages, and walkthroughPage(stage) for each.
inline constexpr std::string_view walkthroughFolder = "walkthrough";

// The game's own page of a stage, relative to an asset folder: "walkthrough/07/index.html".
// Stages out of 1..hintStageCount (0: every stage finished) give the first stage's page.
std::string walkthroughPage(int stage);

// The walkthrough address of a stage. With no endpoint (empty) it is the game's own page,
// walkthroughPage(stage), which the host finds in its asset folders; else the studio's site:
// the endpoint, "/walk/tessel_grove/tessel_grove/" and the two-digit stage with a slash.
std::string walkthroughUrl(int stage, std::string_view endpoint);

// The walkthrough address at the configured endpoint (TG_WALKTHROUGH_ENDPOINT).
std::string walkthroughUrl(int stage);
