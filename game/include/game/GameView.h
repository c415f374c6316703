#pragma once
// What the game scene shows and where the player is, read-only: the script driver reports
// it and the prover explores the house through it, neither reaching into BXGame itself.
//
//   if (const std::optional<GameView> game = GameView::of(*director.currentScene()))
//       if (game->viewKind() == ViewKind::main) code = game->mainViewCode();
#include <cstddef>
#include <optional>
#include <span>

#include "game/BXGame.h"
#include "loom/Geometry.h"
#include "loom/Node.h"

class GameView {
public:
    // The game layer of a scene; nothing for a scene without one.
    static std::optional<GameView> of(const loom::Node& scene);
    explicit GameView(const BXGame& game) : game_(&game) {}

    // ---- where the player is -----------------------------------------------------------
    int room() const;
    int direction() const;
    // room × 10 + direction
    int mainViewCode() const;
    ViewKind viewKind() const;
    // The detail view shown last (the saved "lastTag"), read through the store.
    int detailId() const;

    // ---- what is shown -----------------------------------------------------------------
    // Everything the driver's dump reports of the game scene.
    DriverView shown() const;
    bool backShown() const;
    bool closeUpOpen() const;
    // Timed actions still running on the game layer (an event, a slide, a fade).
    bool busy() const;
    // Every event raised since the scene was made, in order.
    std::span<const int> raisedEvents() const;

private:
    const BXGame* game_;
};
