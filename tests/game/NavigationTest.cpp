// Rooms and directions: main-view pictures and hotspots, turning, moving, the back button.
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "SpotRects.h"
#include "registry/Ids.h"

namespace {

// Plays the game through the harness to check that a stored room and direction give the right
// picture, buttons and hotspots, and that turns, keys and the back button lead where they should.
// Most tests walk a table: wipe the store, seed position and flags, enter the game, act, then read
// the driver's view and the stored keys. Seeding comes before entering because the game takes its
// start from the store. A turn slides and leaves the saved position alone, while a view built
// without a slide saves it, and several tests rest on that difference.
class Navigation : public GameHarness {
protected:
    // Enters the game looking at room/dir with the flags given, how-to already seen.
    BXGame& enterAt(int room, int dir, std::initializer_list<std::pair<const char*, int>> flags = {}) {
        // The store must be complete before enterGame, which builds its first view from these
        // values; a flag seeded afterwards would not be in that view.
        skipHowTo();
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        for (const auto& [key, value] : flags) seed(key, value);
        return enterGame();
    }
    // The state a detail view leaves: turn buttons hidden, back shown, its id saved.
    void pretendDetailView(int id) {
        // The arguments are left, back and right. This sets state on a game already entered, so
        // enterAt has to come first, and the main view's picture and hotspots stay on the layer.
        // The back button finds its way from the saved tag, so that is enough to test it from any
        // id without opening the real view.
        game().setBottomBtn(false, true, false);
        game().setViewKind(ViewKind::detail);
        seed(keys::lastTag, id);
    }
    int picturesOnLayer() {
        int count = 0;
        // Pictures are told from other children by their file name. The count is 1 at rest and 2
        // while a slide has both the old and the new picture on the layer.
        for (const auto& child : game().children())
            if (child->name().ends_with(".jpg")) ++count;
        return count;
    }
};

// A picture name starts with room and direction, and digits after an underscore follow the flags.
// Room 0 direction 3 with the light on and the doors closed gives 03_10.jpg; opening them as well
// gives 03_11.jpg.
TEST_F(Navigation, EveryMainViewShowsItsPictureButtonsAndHotspots) {
    struct Case {
        int room, dir;
        std::vector<std::pair<const char*, int>> flags;
        const char* picture;
        bool left, back, right;
        // Compared as a whole list, so order and repeats count: room 3 direction 1 with the chain
        // unlocked expects climbTheStairs four times, once for each of its rectangles.
        std::vector<int> tags;
    };
    const Case cases[] = {
        {0, 0, {}, "00_00.jpg", true, false, false, {detail_id::table, detail_id::entranceLights, locks::lightPanel}},
        {0, 0, {{keys::k01lightOn, 1}}, "00_10.jpg", true, false, false, {detail_id::table, detail_id::entranceLights, locks::lightPanel}},
        {0, 0, {{keys::k01lightOn, 1}, {keys::k01Open, 1}}, "00_11.jpg", true, false, false, {detail_id::table, detail_id::entranceDoors}},
        {0, 3, {{keys::k01lightOn, 1}}, "03_10.jpg", false, false, true, {locks::pictureFrames, detail_id::entranceDoors, detail_id::table, detail_id::entranceLights}},
        {0, 3, {{keys::k01lightOn, 1}, {keys::k01Open, 1}}, "03_11.jpg", false, false, true, {locks::pictureFrames, detail_id::entranceDoors, detail_id::table}},
        {1, 0, {}, "10.jpg", true, true, true, {detail_id::livingFruit, detail_id::leftDrawer, detail_id::rightDrawer}},
        {1, 1, {}, "11.jpg", true, false, true, {detail_id::wineCellar, detail_id::livingRoom}},
        {1, 2, {}, "12.jpg", true, false, true, {detail_id::toTheHall}},
        {1, 3, {}, "13.jpg", true, false, true, {detail_id::leftCupboard, detail_id::kitchenCounter, detail_id::rightCupboard}},
        {2, 2, {}, "22_0.jpg", false, true, false, {detail_id::stairsToCounter, detail_id::stairsToExitDoor}},
        {2, 2, {{keys::k31ChainUnlock, 1}}, "22_1.jpg", false, true, false, {detail_id::stairsToCounter, detail_id::stairsToExitDoor}},
        {3, 1, {}, "31_00.jpg", false, true, true, {detail_id::chain}},
        {3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31Flowered, 1}}, "31_11.jpg", false, true, true, {detail_id::counter, detail_id::climbTheStairs, detail_id::climbTheStairs, detail_id::climbTheStairs, detail_id::climbTheStairs}},
        {3, 2, {}, "32.jpg", true, true, false, {detail_id::stairwellLights, detail_id::exitDoor}},
        {4, 0, {}, "40.jpg", false, true, false, {detail_id::atticWindow, detail_id::toTheDroneRoom}},
        {5, 0, {}, "50.jpg", true, true, false, {detail_id::studyDoor}},
        {5, 3, {{keys::k51btnSet, 1}}, "53_1.jpg", false, false, true, {detail_id::droneSpot, detail_id::drawerChest}},
        {6, 0, {}, "60.jpg", true, true, false, {}},
        {6, 3, {}, "63.jpg", false, false, true, {detail_id::sideTable, detail_id::wall, detail_id::chair}},
        {0, 1, {}, "01.jpg", true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Without a new store the flags of one row would leak into the next: the light switched on
        // for 00_10.jpg would still be on in later rows of room 0.
        freshStore();
        skipHowTo();
        seed(keys::lastRroomID, c.room);
        seed(keys::lastDirID, c.dir);
        for (const auto& [key, value] : c.flags) seed(key, value);
        BXGame& entered = enterGame();

        const DriverView shown = view();
        EXPECT_EQ(shown.picture, c.picture);
        EXPECT_EQ(entered.viewKind(), ViewKind::main);
        EXPECT_EQ(shown.leftVisible, c.left);
        EXPECT_EQ(shown.backVisible, c.back);
        EXPECT_EQ(shown.rightVisible, c.right);
        EXPECT_EQ(hotspotTags(), c.tags);
        // Hotspots tagged with a lock id are of the detail kind too. The rows with no tags pass
        // here without a check, so the tag comparison above is what covers them.
        for (const DriverHotspot& hotspot : shown.hotspots) EXPECT_EQ(hotspot.kind, hotspot_kind::detail);
    }
}

// These rectangles are an origin and a size: the first starts at x 200 and is 440 wide, so it ends
// at 640. The comparison also fixes the order in which the hotspots are laid.
TEST_F(Navigation, HotspotRectanglesAreThoseOfTheTable) {
    enterAt(3, 1, {{keys::k31ChainUnlock, 1}});
    // clang-format off: a table laid out by hand
    const std::vector<loom::Rect> expected{
        {{200, 0}, {440, 500}}, {{0, 0}, {200, 250}}, {{0, 250}, {300, 390}}, {{300, 300}, {100, 340}}, {{400, 430}, {60, 210}},
    };
    // clang-format on
    std::vector<loom::Rect> laid;
    for (const DriverHotspot& hotspot : view().hotspots) laid.push_back(hotspot.rect);
    EXPECT_EQ(laid, expected);
}

// Every other main view, with the flags that lay its conditional hotspots.
TEST_F(Navigation, EveryMainViewLaysItsHotspotsOverTheRectanglesOfItsTable) {
    struct Case {
        int room, dir;
        std::vector<std::pair<const char*, int>> flags;
        // Here the four numbers are two opposite corners, not an origin and a size. In room 1
        // direction 3 the spots run from x 0 to 210, 210 to 540 and 540 to 640, meeting without a
        // gap.
        std::vector<SpotRect> spots;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {0, 0, {}, {{detail_id::table, 0, 0, 400, 250}, {detail_id::entranceLights, 0, 350, 200, 640}, {locks::lightPanel, 200, 250, 450, 450}}},
        {0, 0, {{keys::k01Open, 1}}, {{detail_id::table, 0, 0, 400, 250}, {detail_id::entranceDoors, 0, 250, 640, 500}}},
        {0, 3, {},
         {{locks::pictureFrames, 0, 200, 350, 600}, {detail_id::entranceDoors, 350, 250, 640, 450}, {detail_id::table, 300, 0, 640, 250}, {detail_id::entranceLights, 550, 350, 640, 640}}},
        {1, 0, {}, {{detail_id::livingFruit, 150, 250, 310, 400}, {detail_id::leftDrawer, 200, 100, 310, 250}, {detail_id::rightDrawer, 310, 50, 450, 250}}},
        {1, 1, {}, {{detail_id::wineCellar, 0, 150, 150, 350}, {detail_id::livingRoom, 150, 100, 640, 450}}},
        {1, 2, {}, {{detail_id::toTheHall, 0, 150, 500, 500}}},
        {1, 3, {}, {{detail_id::leftCupboard, 0, 200, 210, 550}, {detail_id::kitchenCounter, 210, 200, 540, 550}, {detail_id::rightCupboard, 540, 200, 640, 550}}},
        {2, 2, {{keys::k51droneFly, 1}}, {{detail_id::stairsToCounter, 0, 0, 320, 640}, {detail_id::stairsToExitDoor, 320, 0, 640, 640}, {pickup_tag::lithiumBattery, 400, 0, 640, 200}}},
        {3, 1, {}, {{detail_id::chain, 0, 0, 640, 640}}},
        {3, 2, {}, {{detail_id::stairwellLights, 200, 500, 600, 640}, {detail_id::exitDoor, 300, 0, 640, 500}}},
        {4, 0, {}, {{detail_id::atticWindow, 0, 500, 320, 640}, {detail_id::toTheDroneRoom, 320, 0, 640, 640}}},
        {5, 0, {}, {{detail_id::studyDoor, 0, 0, 640, 640}}},
        {5, 3, {}, {{detail_id::droneSpot, 0, 0, 200, 500}, {detail_id::drawerChest, 320, 0, 640, 300}}},
        {6, 3, {}, {{detail_id::sideTable, 0, 0, 150, 500}, {detail_id::wall, 150, 0, 480, 500}, {detail_id::chair, 480, 0, 640, 400}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The rows hold no picture name, so room and direction identify a failing one. Room 0
        // direction 0 appears twice and differs by its flags alone.
        SCOPED_TRACE(testing::Message() << "room " << c.room << " direction " << c.dir);
        freshStore();
        skipHowTo();
        seed(keys::lastRroomID, c.room);
        seed(keys::lastDirID, c.dir);
        for (const auto& [key, value] : c.flags) seed(key, value);
        enterGame();
        EXPECT_EQ(spotRects(view()), c.spots);
    }
}

// Right adds one to the direction and left takes one away, modulo four: from 3 right gives 0, and
// from 0 left gives 3.
TEST_F(Navigation, TurningSlidesAndWrapsAround) {
    struct Case {
        int room, dir;
        BottomButtonTag button;
        int expectedDir;
        const char* picture;
    };
    const Case cases[] = {
        {0, 3, rightTag, 0, "00_00.jpg"},
        {0, 0, leftTag, 3, "03_00.jpg"},
        {1, 3, rightTag, 0, "10.jpg"},
        {1, 0, leftTag, 3, "13.jpg"},
        {1, 1, rightTag, 2, "12.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        freshStore();
        BXGame& entered = enterAt(c.room, c.dir);
        // Copied before the tap, because afterwards the view reports the new picture, while this
        // name is needed to check pastRoom and that the old picture has left the layer.
        const std::string before = view().picture;

        tapButton(c.button);
        EXPECT_EQ(entered.direction(), c.expectedDir);
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(stringKey(keys::pastRoom), before);
        // Touches are locked while the slide runs, and both pictures are on the layer. These
        // checks have to come before the wait below, which lets the slide end.
        EXPECT_EQ(intKey(keys::noTouch), 1);
        EXPECT_EQ(picturesOnLayer(), 2);
        // Coming in from the right after turning right, from the left after turning left.
        const float x = layerChild(c.picture)->position().x;
        // Needed beside the next check: a picture already at x 0 would make x > 0 false and so
        // pass as a correct left turn.
        EXPECT_NE(x, 0);
        EXPECT_EQ(x > 0, c.button == rightTag);

        // A second turn during the slide is dropped.
        tapButton(c.button);
        // Had the second tap counted, the first row would have gone on from direction 0 to 1.
        EXPECT_EQ(entered.direction(), c.expectedDir);

        // By now the slide must be over: touch unlocked, the old picture gone and the new one
        // resting at its origin.
        wait(0.25);
        EXPECT_EQ(intKey(keys::noTouch), 0);
        EXPECT_EQ(picturesOnLayer(), 1);
        EXPECT_EQ(layerChild(c.picture)->position(), pictureOrigin);
        EXPECT_FALSE(layerChild(before));
        // The stored direction is still the one started from, since a slide does not save it. In
        // the first row the game is at direction 0 while the store keeps 3.
        EXPECT_EQ(intKey(keys::lastDirID), c.dir);
    }
}

// The keyboard's keys tap the buttons they are bound to: the same turn, the same back, the
// same tap counted as a finger on the button.
TEST_F(Navigation, KeysPlayAsTapsOnTheTurnAndBackButtons) {
    struct Case {
        const char* what;
        loom::Key key;
        int detail;  // a detail view to start in; 0: the main view
        int expectedDir;
        ViewKind expectedViewKind;
        const char* picture;
    };
    // All rows start in room 1 direction 2, so left gives 1 and right gives 3. Back out of the
    // detail view changes the view kind but leaves the direction at 2.
    const Case cases[] = {
        {.what = "left turns left", .key = loom::Key::turnLeft, .detail = 0, .expectedDir = 1, .expectedViewKind = ViewKind::main, .picture = "11.jpg"},
        {.what = "right turns right", .key = loom::Key::turnRight, .detail = 0, .expectedDir = 3, .expectedViewKind = ViewKind::main, .picture = "13.jpg"},
        {.what = "back leaves a detail view", .key = loom::Key::back, .detail = 2042, .expectedDir = 2, .expectedViewKind = ViewKind::main, .picture = "12.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshStore();
        BXGame& entered = enterAt(1, 2);
        if (c.detail != 0) pretendDetailView(c.detail);
        // Read just before the key press, so the last check measures that one press and not
        // whatever entering the game left in the counter.
        const int taps = intKey(keys::touchCnt);
        // True means the key found a visible button to tap; a key whose button is hidden gives
        // false, as the next test checks.
        EXPECT_TRUE(loom::director().pressKey(c.key));
        wait(0.25);
        EXPECT_EQ(entered.direction(), c.expectedDir);
        EXPECT_EQ(entered.viewKind(), c.expectedViewKind);
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(intKey(keys::touchCnt), taps + 1);
    }
}

// Which keys work depends on the buttons shown at that moment, so back is tried before the switch
// to a detail view and the turns after it.
TEST_F(Navigation, AKeyWhoseButtonIsHiddenDoesNothing) {
    BXGame& entered = enterAt(1, 2);
    // In the main view back is hidden; in a detail view the turns are.
    EXPECT_FALSE(loom::director().pressKey(loom::Key::back));
    pretendDetailView(2042);
    EXPECT_FALSE(loom::director().pressKey(loom::Key::turnLeft));
    EXPECT_FALSE(loom::director().pressKey(loom::Key::turnRight));
    // One frame gives any delayed effect of the refused keys a chance to show before the state is
    // checked.
    runFrames(1);
    EXPECT_EQ(entered.direction(), 2);
    EXPECT_EQ(entered.viewKind(), ViewKind::detail);
    EXPECT_EQ(intKey(keys::touchCnt), 0);
}

TEST_F(Navigation, AMainViewBuiltWithoutASlideTakesTheOldPictureAwayAtOnce) {
    BXGame& entered = enterAt(1, 0);
    // The position is set first and the view built from it afterwards. This goes round the turn
    // button, and with it the slide.
    entered.placeAt(entered.room(), 1);
    entered.makeMainView(3);
    // Checked with no wait in between: where a turn would have two pictures on the layer at this
    // point, a direct build has one.
    EXPECT_EQ(picturesOnLayer(), 1);
    EXPECT_EQ(view().picture, "11.jpg");
    EXPECT_EQ(layerChild("11.jpg")->position(), pictureOrigin);
    // The old picture's hotspots went with it: the tap reaches the new view's 2080.
    tapPicture(60, 250);
    // The point (60, 250) lies inside the wine cellar's rectangle, x 0 to 150 and y 150 to 350. In
    // the old view, direction 0, the leftmost hotspot starts at x 150, so a tap there would have
    // hit nothing.
    EXPECT_EQ(intKey(keys::lastTag), detail_id::wineCellar);
}

TEST_F(Navigation, ResumesWhereAMainViewWasLastBuiltWithoutASlide) {
    enterAt(1, 0);
    tapButton(rightTag);
    // The slide has to end before the next tap, or the second turn would be dropped and the
    // picture would be 11.jpg.
    wait(0.25);
    tapButton(rightTag);
    wait(0.25);
    EXPECT_EQ(view().picture, "12.jpg");

    // Enters again on the same store, without freshStore. Two turns had led to direction 2, but
    // both were slides, so the game resumes at the 0 it was entered with.
    BXGame& again = enterGame();
    EXPECT_EQ(again.direction(), 0);
    EXPECT_EQ(view().picture, "10.jpg");

    // Back from a detail view builds the main view without a slide, which saves the position.
    tapButton(rightTag);
    // The hotspot tap would be lost while the slide still locks touches.
    wait(0.25);
    tapHotspot(detail_id::wineCellar);
    EXPECT_EQ(again.viewKind(), ViewKind::detail);
    tapButton(backTag);
    EXPECT_EQ(again.viewKind(), ViewKind::main);
    EXPECT_EQ(intKey(keys::lastDirID), 1);
    // The store now holds 1, so this entry resumes at the direction that was reached by a slide
    // but saved by the return from the detail view.
    EXPECT_EQ(enterGame().direction(), 1);
    EXPECT_EQ(view().picture, "11.jpg");
}

TEST_F(Navigation, BackFromEachDetailViewLeadsByTheParentMap) {
    struct Case {
        std::vector<int> ids;
        int parent;
    };
    // Ids grouped by the view that back opens from them. A parent can be a child elsewhere: keyBox
    // is the parent of openTheBox and itself leads to leftDoor, which leads to wall.
    const Case parents[] = {
        {{detail_id::tapedBox, detail_id::tapedBoxAgain, detail_id::openBox, detail_id::plate}, detail_id::table},
        {{detail_id::book, detail_id::thermometer, detail_id::stoveSwitch}, detail_id::livingRoom},
        {{detail_id::leftCupboardLeftOpen, locks::doorLButtons, detail_id::cupboardDish}, detail_id::leftCupboard},
        {{locks::cookerDials, detail_id::cookerOn, detail_id::sink, detail_id::sinkRunning, detail_id::sinkDry, detail_id::valveDoor, detail_id::valveCupboard, detail_id::valveCupboardAgain, detail_id::cocoaCup, detail_id::washer, detail_id::washerInside}, detail_id::kitchenCounter},
        {{detail_id::dialCard}, detail_id::plateShelfAgain},
        {{detail_id::painting, detail_id::counterDoors, detail_id::flowerPot}, detail_id::counter},
        {{locks::counterLDials, locks::counterRButtons}, detail_id::counterDoors},
        {{locks::doorKeypad, locks::partsPanel}, detail_id::exitDoor},
        {{locks::drawerButtons, detail_id::batterySlot, detail_id::batterySlotFilled}, detail_id::drawerChest},
        {{locks::sideButtons, detail_id::sideBoxOpen}, detail_id::sideTableAgain},
        {{detail_id::leftDoor, detail_id::wine, detail_id::fireplace, detail_id::rightDoor, detail_id::logs}, detail_id::wall},
        {{locks::doorLDigits, detail_id::leftDoorOpen, detail_id::markCards, detail_id::keyBox, locks::doorLDLetters, detail_id::leftLowerDoorOpen}, detail_id::leftDoor},
        {{detail_id::openTheBox}, detail_id::keyBox},
        {{locks::doorRDials, detail_id::rightDoorOpen, detail_id::rightDoorMark, locks::doorRDDials, detail_id::rightLowerDoorOpen}, detail_id::rightDoor},
    };
    for (const Case& c : parents) {
        for (const int id : c.ids) {
            SCOPED_TRACE(id);
            freshStore();
            // The same room serves for all ids, even those whose views belong elsewhere, such as
            // doorKeypad under the exit door of room 3. The parent is found from the saved tag
            // alone.
            BXGame& entered = enterAt(1, 2);
            pretendDetailView(id);
            tapButton(backTag);
            // The tag was seeded with the child's id, so finding the parent's here shows that back
            // opened the parent view and saved it. The kind stays detail because this is one step
            // up, not a return to the room.
            EXPECT_EQ(intKey(keys::lastTag), c.parent);
            EXPECT_EQ(entered.viewKind(), ViewKind::detail);
        }
    }
    // Ids the map does not list lead to the main view; so do the stove and drone views.
    for (const int id : std::vector<int>{detail_id::table, detail_id::livingRoom, detail_id::wineCellar, detail_id::plateShelfAgain, detail_id::droneSpot, detail_id::flyDrone, detail_id::fruitBowl, 9999}) {
        SCOPED_TRACE(id);
        freshStore();
        BXGame& entered = enterAt(1, 2);
        pretendDetailView(id);
        tapButton(backTag);
        EXPECT_EQ(entered.viewKind(), ViewKind::main);
        EXPECT_EQ(view().picture, "12.jpg");
        // pretendDetailView had hidden the turn buttons, so a visible right button shows that the
        // main view restored its own set.
        EXPECT_TRUE(view().rightVisible);
    }
}

// The steps are counterLDials, counterDoors, counter, then the main view, because counter has no
// parent in the map. Each back depends on the tag saved by the one before.
TEST_F(Navigation, BackWalksUpAChainOfDetailViewsToTheMainView) {
    BXGame& entered = enterAt(3, 1, {{keys::k31ChainUnlock, 1}});
    // Opens the view for real, so the tag that the first back reads is the one the game saved and
    // not one seeded by the test.
    entered.makeDetailView(locks::counterLDials);
    tapButton(backTag);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::counterDoors);
    tapButton(backTag);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::counter);
    tapButton(backTag);
    EXPECT_EQ(entered.viewKind(), ViewKind::main);
    // The two digits after the underscore are 1 for the unlocked chain and 0 for the flowers,
    // which were not seeded.
    EXPECT_EQ(view().picture, "31_10.jpg");
}

TEST_F(Navigation, BackFromTheStoveViewsStopsTheFireLoop) {
    BXGame& entered = enterAt(1, 1);
    for (const int id : {detail_id::livingRoom, detail_id::wineCellar}) {
        SCOPED_TRACE(id);
        // Started by hand, since pretendDetailView changes buttons, kind and tag but plays no
        // sound.
        entered.PlaySELoop("fire1");
        pretendDetailView(id);
        // Empties the sound record so that a stopall found below can only come from the tap on
        // back. The store is not renewed between the two ids, as back has already returned the
        // game to its main view.
        takeSounds();
        tapButton(backTag);
        EXPECT_TRUE(played(takeSounds(), "stopall"));
        EXPECT_EQ(entered.viewKind(), ViewKind::main);
    }
}

TEST_F(Navigation, BackFromTheDroneSpotRemovesTheMarkerOnlyBeforeTheFlight) {
    for (const int flown : {0, 1}) {
        SCOPED_TRACE(flown);
        freshStore();
        enterAt(5, 3, {{keys::k51droneFly, flown}});
        // The marker is put on the layer by hand, under the name by which layerChild looks it up,
        // so both cases start with one present.
        game().addChild(loom::Sprite::create(blinkMarkerName), z_order::blinkMarker, std::string(blinkMarkerName));
        pretendDetailView(detail_id::droneSpot);
        tapButton(backTag);
        // With flown at 0 the marker must be gone, with 1 it must still be there. The cast turns
        // the lookup result into a bool that can be compared with the flag.
        EXPECT_EQ(static_cast<bool>(layerChild(blinkMarkerName)), flown == 1);
        EXPECT_EQ(view().picture, "53_0.jpg");
    }
}

TEST_F(Navigation, BackInAMainViewMovesToTheRoomBelowAfterAPause) {
    struct Case {
        int room, dir;
        // Where back leads, which need not keep the direction: both views of room 3 lead to room 2
        // direction 2, so direction 1 becomes 2 on the way.
        int toRoom, toDir;
        const char* picture;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {1, 0, 0, 0, "00_00.jpg"}, {2, 2, 1, 2, "12.jpg"}, {3, 1, 2, 2, "22_0.jpg"},
        {3, 2, 2, 2, "22_0.jpg"},  {5, 0, 4, 0, "40.jpg"}, {6, 0, 5, 0, "50.jpg"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        freshStore();
        BXGame& entered = enterAt(c.room, c.dir);
        const std::string before = view().picture;
        // Clears what entering the game recorded, leaving the sounds of the tap alone.
        takeSounds();

        tapButton(backTag);
        EXPECT_EQ(entered.room(), c.toRoom);
        EXPECT_EQ(entered.direction(), c.toDir);
        // Room and direction change at the tap, but the old picture stays until the pause is over.
        // Code that runs in between sees the new position with the old view.
        EXPECT_EQ(view().picture, before);
        // Kept in a variable because taking the sounds empties the record, and two checks need the
        // same list.
        const auto atTap = takeSounds();
        EXPECT_TRUE(played(atTap, "play bootsWalk_04.mp3"));
        EXPECT_TRUE(played(atTap, "play bootsMoveRoom1.mp3"));

        wait(0.3);
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_TRUE(played(takeSounds(), "play bootsMoveRoom2.mp3"));
        // Unlike a turn, this move saves the position, as the new room's view is built without a
        // slide.
        EXPECT_EQ(intKey(keys::lastRroomID), c.toRoom);
        EXPECT_EQ(intKey(keys::lastDirID), c.toDir);
        EXPECT_TRUE(entered.raisedEvents().empty());
    }
}

TEST_F(Navigation, BackInTheAtticRaisesTheClimbDownInsteadOfMoving) {
    BXGame& entered = enterAt(4, 0);
    takeSounds();
    tapButton(backTag);
    // The whole list is compared, so exactly one event may be raised. The missing step sound below
    // shows that the ordinary move to the room below did not start as well.
    EXPECT_EQ(entered.raisedEvents(), std::vector<int>{events::stairsDown});
    EXPECT_FALSE(played(takeSounds(), "play bootsMoveRoom1.mp3"));
}

// The battery is there when the drone has flown and the item has not been picked up. Both halves
// keep the flight flag, so the item flag alone makes the difference in the second.
TEST_F(Navigation, TheFallenBatteryLiesInTheLandingUntilPickedUp) {
    BXGame& entered = enterAt(2, 2, {{keys::k51droneFly, 1}});
    EXPECT_EQ(entered.raisedEvents(), std::vector<int>{events::batteryMarker});
    EXPECT_EQ(hotspotTags(), (std::vector<int>{detail_id::stairsToCounter, detail_id::stairsToExitDoor, pickup_tag::lithiumBattery}));
    EXPECT_EQ(view().parts, std::vector<std::string>{"_lithiumBattery"});

    // Leaving takes the marker with it.
    if (!layerChild(blinkMarkerName))
        entered.addChild(loom::Sprite::create(blinkMarkerName), z_order::blinkMarker, std::string(blinkMarkerName));
    // Adds the marker if entering did not leave one, since the check after the tap would otherwise
    // pass with nothing to remove.
    tapButton(backTag);
    // Checked without a wait, so the marker has to go at the tap itself and not with the old
    // picture after the pause.
    EXPECT_FALSE(layerChild(blinkMarkerName));

    freshStore();
    BXGame& later = enterAt(2, 2, {{keys::k51droneFly, 1}, {keys::itemLithiumBattery, 1}});
    EXPECT_TRUE(later.raisedEvents().empty());
    EXPECT_EQ(hotspotTags(), (std::vector<int>{detail_id::stairsToCounter, detail_id::stairsToExitDoor}));
    EXPECT_TRUE(view().parts.empty());
}

TEST_F(Navigation, TheStoveBurnsInItsMainViewOnceLit) {
    EXPECT_TRUE(enterAt(1, 1).raisedEvents().empty());
    freshStore();
    // Entering is enough to raise the fire event; no tap is needed. The new store above keeps the
    // unlit entry from affecting this one.
    EXPECT_EQ(enterAt(1, 1, {{keys::k11StoveOn, 1}}).raisedEvents(), std::vector<int>{events::stoveFireMain});
}

TEST_F(Navigation, ShowingTheFramesOrTheDrawersClearsTheirLockEntry) {
    struct Case {
        int room, dir;  // turning left from here shows the wall of the lock
        int lock;
        int digits, presses;
    };
    // Left from room 0 direction 0 wraps to 3, the wall with the picture frames, and from room 1
    // direction 1 it gives 0, where the right drawer is.
    const Case cases[] = {
        {.room = 0, .dir = 0, .lock = locks::pictureFrames, .digits = 1234, .presses = 4},  // the picture frames
        {.room = 1, .dir = 1, .lock = locks::drawerRButtons, .digits = 121, .presses = 3},  // the right drawer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        freshStore();
        BXGame& entered = enterAt(c.room, c.dir);
        // Writes a half-made entry straight into the game's lock state, with presses equal to the
        // number of digits, so the zeros checked below must come from the turn.
        entered.lockState(c.lock) = {.digits = c.digits, .presses = c.presses};
        tapButton(leftTag);
        // Checked before the wait: the entry is cleared when the new view is built, while its
        // picture is still sliding in.
        EXPECT_EQ(entered.lockState(c.lock).digits, 0);
        EXPECT_EQ(entered.lockState(c.lock).presses, 0);
        // Lets the slide finish before the next case wipes the store and enters the game again.
        wait(0.25);
    }
}

}  // namespace
