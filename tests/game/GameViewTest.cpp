// The read-only view of the game scene the driver and the prover read, and the screen points
// their taps reach the game's own controls by.
#include <functional>
#include <optional>
#include <vector>

#include "GameHarness.h"
#include "game/GameView.h"
#include "game/ScreenPoints.h"

namespace {

// Holds the read-only GameView and the fixed screen points against the live scene. A GameView is
// made from the game just entered and read again after the game has changed, so it must report the
// present state and not a copy from its making. The screen points are checked both ways: against
// the bounds of the control they stand for, and by tapping them and looking for the effect.
// Together the two parts let a caller read the game and play it without knowing its nodes.
class GameViewTest : public GameHarness {};

struct Facing {
    int room, direction;
    bool backShown;  // as the main views' button rows lay it
};

TEST_F(GameViewTest, ReportsTheRoomAndDirectionEnteredAsAMainViewAndItsBackButton) {
    for (const Facing facing : {Facing{0, 0, false}, Facing{1, 0, true}, Facing{3, 1, true}, Facing{6, 3, false}}) {
        SCOPED_TRACE(testing::Message() << "room " << facing.room << ", direction " << facing.direction);
        // Resets the engine and the launch as well as the store, so no row inherits anything. It
        // has to come before the seeds, which it would otherwise wipe out.
        startOver();
        skipHowTo();
        seed(keys::lastRroomID, facing.room);
        seed(keys::lastDirID, facing.direction);
        const GameView view(enterGame());
        EXPECT_EQ(view.room(), facing.room);
        EXPECT_EQ(view.direction(), facing.direction);
        // The code is room times ten plus direction, so room 3 facing 1 is 31. Directions end at
        // 3, so no two views share a code.
        EXPECT_EQ(view.mainViewCode(), facing.room * 10 + facing.direction);
        EXPECT_EQ(view.viewKind(), ViewKind::main);
        EXPECT_EQ(view.backShown(), facing.backShown);
    }
}

TEST_F(GameViewTest, ADetailViewIsReportedAsSuchWithItsId) {
    skipHowTo();
    // Made before the detail view opens, so the checks below show that it follows the game.
    const GameView view(enterGame());
    game().makeDetailView(2042);
    EXPECT_EQ(view.viewKind(), ViewKind::detail);
    EXPECT_EQ(view.detailId(), 2042);
    EXPECT_EQ(view.shown().picture, game().driverView().picture);
}

TEST_F(GameViewTest, ListsTheEventsRaisedInOrder) {
    skipHowTo();
    const GameView view(enterGame());
    // Entering the game raises no event of its own.
    EXPECT_TRUE(view.raisedEvents().empty());
    game().playEvent(1);  // no event: it only unlocks input
    game().playEvent(2);
    // The number 1 is listed although it only unlocks input: the list holds what was asked of
    // playEvent(), in order.
    EXPECT_EQ(std::vector<int>(view.raisedEvents().begin(), view.raisedEvents().end()), (std::vector<int>{1, 2}));
}

TEST_F(GameViewTest, IsFoundInTheGameSceneAndInNoOther) {
    skipHowTo();
    enterGame();
    EXPECT_TRUE(GameView::of(*scene()));
    // A plain scene has no game layer, and the result is then empty instead of an error.
    EXPECT_FALSE(GameView::of(*loom::Scene::create()));
}

TEST_F(GameViewTest, TellsWhenTheItemCloseUpIsOpen) {
    seedInventory({"p_knife.png"});
    skipHowTo();
    const GameView view(enterGame());
    EXPECT_FALSE(view.closeUpOpen());
    // The first tap selects the slot and the second opens its close-up.
    tapSlot(0);
    tapSlot(0);
    EXPECT_TRUE(view.closeUpOpen());
}

class ScreenPointsTest : public GameHarness {};

struct Control {
    const char* name;
    loom::Vec2 point;
    // A function and not a node, because the table is built without a game; the test passes in the
    // game it has entered.
    std::function<loom::Ref<loom::Node>(BXGame&)> node;
};

std::vector<Control> controls() {
    std::vector<Control> rows{
        {.name = "turn left", .point = screen_points::turnLeft, .node = [](BXGame& game) { return loom::Ref<loom::Node>(game.leftTurnButton()); }},
        {.name = "back", .point = screen_points::back, .node = [](BXGame& game) { return loom::Ref<loom::Node>(game.backTurnButton()); }},
        {.name = "turn right", .point = screen_points::turnRight, .node = [](BXGame& game) { return loom::Ref<loom::Node>(game.rightTurnButton()); }},
    };
    // The lambda takes the slot number by value, as it is called long after this loop has ended.
    for (int slot = 0; slot < inventorySlotCount; ++slot)
        rows.push_back({.name = "slot", .point = screen_points::slot(slot), .node = [slot](BXGame& game) {
                            return loom::Ref<loom::Node>(game.inventorySlot(slot));
                        }});
    return rows;
}

TEST_F(ScreenPointsTest, EachBottomBarPointIsTheCentreOfItsControl) {
    skipHowTo();
    BXGame& game = enterGame();
    for (const Control& control : controls()) {
        SCOPED_TRACE(testing::Message() << control.name << " at " << control.point.x << ", " << control.point.y);
        const loom::Ref<loom::Node> node = control.node(game);
        ASSERT_TRUE(node);
        const loom::Rect bounds = node->worldBounds();
        // The slots stand at multiples of 640 / 7, which a float cannot hold exactly, hence the
        // small tolerance.
        EXPECT_NEAR(bounds.origin.x + bounds.size.width / 2, control.point.x, 0.01);
        EXPECT_NEAR(bounds.origin.y + bounds.size.height / 2, control.point.y, 0.01);
    }
}

TEST_F(ScreenPointsTest, ATapAtTheHowTosPointClosesIt) {
    // No skipHowTo() here: the store is empty, so the how-to opens by itself.
    enterGame();
    wait(0.5);
    ASSERT_TRUE(layerChild(layer_names::howTo));
    tap(screen_points::howToClose);
    EXPECT_FALSE(layerChild(layer_names::howTo));
}

TEST_F(ScreenPointsTest, TheCloseUpsPointsLieOnItsPictureAndItsCloseButtonClosesIt) {
    seedInventory({"p_knife.png"});
    skipHowTo();
    enterGame();
    tapSlot(0);
    tapSlot(0);
    // The nodes are nested: the shade on the game layer holds the picture, and the picture holds
    // the close button.
    const loom::Ref<loom::Node> shade = layerChild(layer_names::closeUp);
    ASSERT_TRUE(shade);
    const loom::Ref<loom::Node> picture = shade->childByTag(close_up_tags::pictureButton);
    ASSERT_TRUE(picture);
    // Lying inside is enough for these two points; unlike those of the bottom bar they need not be
    // the centre.
    EXPECT_TRUE(picture->worldBounds().contains(screen_points::closeUpPicture));
    EXPECT_TRUE(picture->childByTag(close_up_tags::closeButton)->worldBounds().contains(screen_points::closeUpClose));
    wait(0.5);
    tap(screen_points::closeUpClose);
    // The close-up is looked for only after half a second, so closing may take some frames.
    wait(0.5);
    EXPECT_FALSE(layerChild(layer_names::closeUp));
}

}  // namespace
