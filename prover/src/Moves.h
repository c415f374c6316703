#pragma once
// What a player can do in a view, read from what the view shows: tap a hotspot or a button,
// use a carried item on a hotspot, work the item close-up, open a lock or enter it wrong.
#include <string>
#include <vector>

#include "Player.h"
#include "game/GameView.h"
#include "loom/Geometry.h"

namespace prove {

// One thing a player can do in a view, as it is played again on a freshly restored game.
struct Move {
    enum class Kind {
        tap,
        useItem,
        closeUp,
        lockOpen,
        lockWrong
    } kind = Kind::tap;
    loom::Vec2 point{};
    int slot = -1, otherSlot = -1;
    int lock = 0;
};

// Everything a player can do in the view shown; the close-up's moves only withCloseUps.
std::vector<Move> movesIn(const GameView& game, bool withCloseUps);
void playMove(Player& player, const GameView& game, const Move& move);

// What identifies the view shown under one set of keys.
std::string viewId(const GameView& game);

// A screen point rounded to whole units, as the prover taps controls.
loom::Vec2 wholeUnits(loom::Vec2 point);

}  // namespace prove
