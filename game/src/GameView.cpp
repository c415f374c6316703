/*
 * Lets outside code look at a running game scene without changing it. The entry point finds the
 * game layer inside the scene, and the queries then ask that layer anew on each call.
 */
#include "game/GameView.h"

#include "game/SceneNames.h"
#include "state/Keys.h"

std::optional<GameView> GameView::of(const loom::Node& scene) {
    // The cast gives null both for a missing child and for one of another type, so either ends in
    // nullopt.
    if (const auto* game = dynamic_cast<const BXGame*>(scene.childByName(gameLayerName).get())) return GameView(*game);
    return std::nullopt;
}

int GameView::room() const { return game_->room(); }
int GameView::direction() const { return game_->direction(); }
int GameView::mainViewCode() const { return game_->viewCode(); }
ViewKind GameView::viewKind() const { return game_->viewKind(); }
int GameView::detailId() const { return game_->itKey(keys::lastTag); }

DriverView GameView::shown() const { return game_->driverView(); }
bool GameView::backShown() const { return game_->backTurnButton() && game_->backTurnButton()->visible(); }
bool GameView::closeUpOpen() const { return game_->childByName(layer_names::closeUp) != nullptr; }
bool GameView::busy() const { return game_->runningActionCount() > 0; }
std::span<const int> GameView::raisedEvents() const { return game_->raisedEvents(); }
