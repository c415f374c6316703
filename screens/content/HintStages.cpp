/*
 * Finds the player's place in the hint chain from saved flags and turns a stage number into a
 * walkthrough address. Stage numbers start at 1, and 0 means no stage.
 */
#include "screens/HintStages.h"

#include <cstdio>
#include <cstring>

#include "tg_config.h"

int currentHintStage(const StoreHelpers& saved) {
    // The first gap wins: with stages 1 and 3 done but not 2, the result is 2.
    for (int stage = 1; stage <= hintStageCount; ++stage)
        if (saved.No(hintStages[static_cast<std::size_t>(stage - 1)].flag)) return stage;
    return 0;
}

int hintStageOf(const char* flag) {
    for (int stage = 1; stage <= hintStageCount && flag; ++stage)
        if (std::strcmp(hintStages[static_cast<std::size_t>(stage - 1)].flag, flag) == 0) return stage;
    return 0;
}

namespace {

std::string twoDigits(int stage) {
    // Stage 7 gives "07"; 0 or 25 falls back to "01".
    const int page = stage >= 1 && stage <= hintStageCount ? stage : 1;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", page);
    return digits;
}

}  // namespace

std::string walkthroughPage(int stage) { return std::string(walkthroughFolder) + "/" + twoDigits(stage) + "/index.html"; }

std::string walkthroughUrl(int stage, std::string_view endpoint) {
    if (endpoint.empty()) return walkthroughPage(stage);
    return std::string(endpoint) + "/walk/tessel_grove/tessel_grove/" + twoDigits(stage) + "/";
}

std::string walkthroughUrl(int stage) { return walkthroughUrl(stage, config::walkthroughEndpoint); }
