#pragma once
// Driver lines played on the engine the way a player's finger and the clock reach it, and
// written down, so that what the prover did can be played again by the script driver.
#include <optional>
#include <string>
#include <vector>

#include "game/GameView.h"
#include "loom/Geometry.h"

class BXGame;

namespace prove {

// A coordinate or a number of seconds as the driver lines write it: three decimals at most.
std::string number(float value);

// ---- the running scene ------------------------------------------------------------------
// The game layer while the game scene runs; nullptr in any other scene.
BXGame* runningGame();
std::optional<GameView> runningView();
// The escape is told by the scene it fades into.
bool escaped();

class Player {
public:
    void tap(loom::Vec2 point);
    void frames(int count);
    // Frames until input is released and the game layer's timers are done. With closing,
    // an item close-up left open is closed first (a pick-up opens one). False when input
    // stays locked.
    bool settle(bool closing);
    void play(const std::string& line);
    // The lines played so far, waits included; the record starts afresh.
    std::vector<std::string> take();

private:
    void flushWait();

    std::vector<std::string> lines_;
    int waiting_ = 0;
};

}  // namespace prove
