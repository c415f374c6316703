// The detail views of the entrance hall and the living room with its kitchen, played by taps:
// where each spot leads in each state of the house, the items lying about, the sink, the
// valve, the stove, the cooker, the cup, the dishwasher and the views that share one entry.
#include <initializer_list>
#include <utility>

#include "LockTags.h"
#include "RoomTestHelpers.h"
#include "SpotRects.h"
#include "registry/Ids.h"

namespace {

// Plays the entrance hall (room 0) and the living room with its kitchen (room 1) through the tags
// a player can tap. A test seeds flags and items with `enterAt`, follows a path of tags with
// `walk`, then compares the picture, hotspots, message, flags, events and sounds with written-out
// values. `enterAt` begins a new game on a fresh store and drops the sounds made so far, so it
// comes first and later sound checks cover just the taps. Where one helper can check many rows, a
// table feeds it; chains that depend on earlier steps, such as valve, tap and cup, are played step
// by step. An item counts as used when it is the selected one, and `enterAt` selects the first of
// those given.
class Rooms01 : public RoomTest {};

// A row's path has to end on the tag of the view it expects, because the helper compares `lastTag`
// with the last entry of the path; a path ending in `back` would not fit. A `nullptr` sound means
// the sound is not checked, not that the view is silent. The same path can appear twice with
// different flags: the left cupboard offers `doorLButtons` while `k13doorLOpen` is 0 and
// `leftCupboardRightOpen` once it is 1.
TEST_F(Rooms01, EachSpotLeadsWhereTheStateOfTheHouseSays) {
    // clang-format off: a table laid out by hand
    const SpotCase cases[] = {
        {"table", 0, 0, {}, {detail_id::table}, "d00table.jpg", {detail_id::plate, detail_id::hallFruit, detail_id::tapedBox}, nullptr},
        {"lamp off", 0, 0, {}, {detail_id::entranceLights}, "d00light_0.jpg", {}, nullptr},
        {"lamp on", 0, 0, {{keys::k01lightOn, 1}}, {detail_id::entranceLights}, "d00light_1.jpg", {}, nullptr},
        {"entrance doors shut", 0, 3, {}, {detail_id::entranceDoors}, "d01doors.jpg", {locks::doorSwitches}, nullptr},
        {"opened box", 0, 0, {{keys::k00tapeCut, 1}}, {detail_id::table, detail_id::tapedBox}, "d00box1.jpg", {detail_id::openBox}, nullptr},
        {"box lid", 0, 0, {{keys::k00tapeCut, 1}}, {detail_id::table, detail_id::tapedBox, detail_id::openBox}, "d00boxOpen.jpg", {}, "play BoxOpen03.mp3"},
        {"left drawer open", 1, 0, {{keys::k10LOpen, 1}}, {detail_id::leftDrawer, detail_id::leftDrawerOpen}, "d10drawerLOpen.jpg", {pickup_tag::keyStairs}, "play DrawerOpen2.mp3"},
        {"right drawer shut", 1, 0, {}, {detail_id::rightDrawer}, "d10drawerR.jpg", {locks::drawerRButtons}, nullptr},
        {"right drawer open", 1, 0, {{keys::k10ROpen, 1}}, {detail_id::rightDrawer, detail_id::rightDrawerOpen}, "d10drawerROpen.jpg", {pickup_tag::wrench}, "play DrawerOpen2.mp3"},
        {"living room", 1, 1, {}, {detail_id::livingRoom}, "d11living0.jpg", {detail_id::memoToFire, detail_id::thermometer, detail_id::book, detail_id::stoveSwitch}, nullptr},
        {"living room, cupboards open", 1, 1, {{keys::k13doorRROpen, 1}, {keys::k13doorLOpen, 1}}, {detail_id::livingRoom},
         "d11living0.jpg", {detail_id::memoToFire, detail_id::stoveSwitch}, nullptr},
        {"living room, stove lit", 1, 1, {{keys::k11StoveOn, 1}}, {detail_id::livingRoom}, "d11living1.jpg", {detail_id::memoToFire, detail_id::thermometer, detail_id::book}, "loop fire1.mp3"},
        {"stove switch", 1, 1, {}, {detail_id::livingRoom, detail_id::stoveSwitch}, "d11stoveSwitch.jpg", {detail_id::switchStoveOn}, nullptr},
        {"thermometer", 1, 1, {}, {detail_id::livingRoom, detail_id::thermometer}, "d11galileo0.jpg", {}, nullptr},
        {"left cupboard", 1, 3, {}, {detail_id::leftCupboard}, "d13doorL.jpg", {detail_id::leftCupboardLeftOpen, locks::doorLButtons}, nullptr},
        {"left cupboard unlocked", 1, 3, {{keys::k13doorLOpen, 1}}, {detail_id::leftCupboard}, "d13doorL.jpg", {detail_id::leftCupboardLeftOpen, detail_id::leftCupboardRightOpen}, nullptr},
        {"cocoa shelf", 1, 3, {}, {detail_id::leftCupboard, detail_id::leftCupboardLeftOpen}, "d13doorLL_open.jpg", {locks::doorLButtons, pickup_tag::cocoaCan}, "play lockerOpen1.mp3"},
        {"dish shelf", 1, 3, {{keys::k13doorLOpen, 1}}, {detail_id::leftCupboard, detail_id::leftCupboardRightOpen}, "d13doorLR_open.jpg", {detail_id::leftCupboardLeftOpen, detail_id::cupboardDish}, "play lockerOpen1.mp3"},
        {"kitchen", 1, 3, {}, {detail_id::kitchenCounter}, "d13kitchenC.jpg", {locks::cookerDials, detail_id::sink, detail_id::valveDoor, detail_id::cocoaCup, detail_id::washer}, "stopall"},
        {"kitchen, cooker on", 1, 3, {{keys::k13rangeOn, 1}}, {detail_id::kitchenCounter}, "d13kitchenC.jpg", {detail_id::cookerOn, detail_id::sink, detail_id::valveDoor, detail_id::cocoaCup, detail_id::washer}, nullptr},
        {"cooker on", 1, 3, {{keys::k13rangeOn, 1}}, {detail_id::kitchenCounter, detail_id::cookerOn}, "d13rangeOn.jpg", {detail_id::boilWater}, nullptr},
        {"washer", 1, 3, {}, {detail_id::kitchenCounter, detail_id::washer}, "d13washer.jpg", {detail_id::washerInside, detail_id::runWasher}, nullptr},
        {"right cupboard", 1, 3, {}, {detail_id::rightCupboard}, "d13doorR.jpg", {locks::doorRLSwitches, locks::doorRRDials}, nullptr},
        {"right cupboard unlocked", 1, 3, {{keys::k13doorRLOpen, 1}, {keys::k13doorRROpen, 1}}, {detail_id::rightCupboard}, "d13doorR.jpg",
         {detail_id::rightCupboardLeftOpen, detail_id::plateShelf}, nullptr},
        {"pot shelf", 1, 3, {{keys::k13doorRLOpen, 1}}, {detail_id::rightCupboard, detail_id::rightCupboardLeftOpen}, "d13doorR_L_open.jpg", {locks::doorRRDials, pickup_tag::pot}, "play lockerOpen1.mp3"},
        {"plate shelf", 1, 3, {{keys::k13doorRROpen, 1}}, {detail_id::rightCupboard, detail_id::plateShelf}, "d13doorR_R_open.jpg", {locks::doorRLSwitches, detail_id::dialCard, pickup_tag::dish1},
         "play lockerOpen1.mp3"},
    };
    // clang-format on
    for (const SpotCase& c : cases) expectSpotLeadsThere(c);
}

// A panel differs from the detail views above in that all its hotspots are lock inputs, and it
// must have at least one. The paths end on a lock's own tag, which is also what `lastTag` must
// hold afterwards.
TEST_F(Rooms01, LockPanelsOpenFromTheirViews) {
    // No row seeds a flag, so the locks are all still shut; once a lock is open its tag gives way
    // to the way through, as with `rightDrawerOpen` in place of `drawerRButtons`. The light panel
    // and the picture frames are tapped straight from the wall, the others from a detail view.
    const PanelCase cases[] = {
        {0, 0, {}, {locks::lightPanel}, "d00lightBtn.jpg"},
        {0, 3, {}, {detail_id::entranceDoors, locks::doorSwitches}, "d01doorBtn.jpg"},
        {0, 3, {}, {locks::pictureFrames}, "d01picture.jpg"},
        {1, 0, {}, {detail_id::leftDrawer, locks::drawerLDials}, "d10drawerL_Btn.jpg"},
        {1, 0, {}, {detail_id::rightDrawer, locks::drawerRButtons}, "d10drawerR_Btn.jpg"},
        {1, 3, {}, {detail_id::leftCupboard, locks::doorLButtons}, "d13doorL_btn.jpg"},
        {1, 3, {}, {detail_id::kitchenCounter, locks::cookerDials}, "d13range.jpg"},
        {1, 3, {}, {detail_id::rightCupboard, locks::doorRLSwitches}, "d13doorR_L_btn.jpg"},
        {1, 3, {}, {detail_id::rightCupboard, locks::doorRRDials}, "d13doorR_R_btn.jpg"},
    };
    for (const PanelCase& c : cases) expectPanelOpens(c);
}

TEST_F(Rooms01, TheCookerPanelNamesTheCooker) {
    enterAt(1, 3);
    // With `k13rangeOn` at 0 the counter offers `cookerDials`; at 1 it would offer `cookerOn`
    // instead and this path could not be walked.
    walk({detail_id::kitchenCounter, locks::cookerDials});
    EXPECT_EQ(view().message, "It is an electromagnetic cooker.");
}

// An unfinished attempt at the buttons must not carry over: the lock's state is kept by the game,
// outside the panel's view, so it has to be cleared when the cupboard is entered again.
TEST_F(Rooms01, EnteringTheLeftCupboardStartsItsButtonSequenceAfresh) {
    enterAt(1, 3);
    // `input` gives the tag of one button of the lock, so the last two steps are presses 0 and 1
    // on the open panel.
    walk({detail_id::leftCupboard, locks::doorLButtons, input(locks::doorLButtons, 0), input(locks::doorLButtons, 1)});
    // Proves that the presses were counted, so that the zero below comes from a reset and not from
    // taps that missed.
    EXPECT_EQ(game().lockState(locks::doorLButtons).presses, 2);
    // Going back builds the cupboard view again, and that entry is what clears the lock.
    walk({back});
    EXPECT_EQ(view().picture, "d13doorL.jpg");
    EXPECT_EQ(game().lockState(locks::doorLButtons).presses, 0);
    // The digits are checked beside the press count, since clearing one without the other would
    // leave part of the old attempt in the next.
    EXPECT_EQ(game().lockState(locks::doorLButtons).digits, 0);
}

// The same kind of hotspot can open a detail view or move the player. Here the tap must start a
// walk to another room that ends in a main view.
TEST_F(Rooms01, OpenDoorsAreAWayOnNotAView) {
    struct Case {
        int room, dir;
        Flags flags;
        int tag;
        int toRoom, toDir;
    };
    // The entrance doors need both flags: without them the same tag opens the view `d01doors.jpg`,
    // as the first table expects. The way to the hall needs none.
    const Case cases[] = {
        {0, 0, {{keys::k01lightOn, 1}, {keys::k01Open, 1}}, detail_id::entranceDoors, 1, 0},
        {1, 2, {}, detail_id::toTheHall, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        enterAt(c.room, c.dir, c.flags);
        // Kept before the tap, as the next check needs the picture from before the walk.
        const std::string mainView = view().picture;
        tapHotspot(c.tag);
        EXPECT_EQ(view().picture, mainView) << "the picture stays until the walk ends";
        // The steps are heard at once, before the wait, while the room changes later.
        EXPECT_TRUE(played(takeSounds(), "play bootsMoveRoom1.mp3"));
        // The walk takes time; room, direction and view are read after it has ended.
        wait(0.5);
        EXPECT_EQ(game().room(), c.toRoom);
        EXPECT_EQ(game().direction(), c.toDir);
        EXPECT_EQ(game().viewKind(), ViewKind::main);
        // The new room must also be stored, because a later game starts from `lastRoomID`.
        EXPECT_EQ(intKey(keys::lastRroomID), c.toRoom);
    }
}

TEST_F(Rooms01, ItemsLieUntilPickedUpAndAreGoneAfterwards) {
    // Each path starts at the wall of its room and is walked twice: once to find the item, and
    // again after the game is re-entered on the same store. The flags therefore have to keep the
    // way open both times. The knife lies behind the picture: with `k01pictureUnlock` at 1, input
    // 0 of the frames leads on to it instead of working a lock. The cocoa can needs no flag, since
    // the left half of its cupboard is never locked in these cases.
    const LyingItemCase cases[] = {
        {keys::itemKnife, pickup_tag::knife, 0, 3, {{keys::k01pictureUnlock, 1}}, {locks::pictureFrames, input(locks::pictureFrames, 0)}},
        {keys::itemKeyStairs, pickup_tag::keyStairs, 1, 0, {{keys::k10LOpen, 1}}, {detail_id::leftDrawer, detail_id::leftDrawerOpen}},
        {keys::itemWrench, pickup_tag::wrench, 1, 0, {{keys::k10ROpen, 1}}, {detail_id::rightDrawer, detail_id::rightDrawerOpen}},
        {keys::itemCocoaCan, pickup_tag::cocoaCan, 1, 3, {}, {detail_id::leftCupboard, detail_id::leftCupboardLeftOpen}},
        {keys::itemPot, pickup_tag::pot, 1, 3, {{keys::k13doorRLOpen, 1}}, {detail_id::rightCupboard, detail_id::rightCupboardLeftOpen}},
        {keys::itemDish1, pickup_tag::dish1, 1, 3, {{keys::k13doorRROpen, 1}}, {detail_id::rightCupboard, detail_id::plateShelf}},
    };
    // The helper also expects an inventory of just the item picked up, so these rows must not seed
    // other items.
    for (const LyingItemCase& c : cases) expectItemLiesUntilPickedUp(c);
}

TEST_F(Rooms01, TheSinkStaysDryUntilTheValveIsOpen) {
    enterAt(1, 3);
    // While `d13BulbOpen` is 0 the sink offers `sinkDry`, and the same place offers `sinkRunning`
    // once it is 1.
    walk({detail_id::kitchenCounter, detail_id::sink, detail_id::sinkDry});
    EXPECT_EQ(view().picture, "d13sinkWater0.jpg");
    EXPECT_EQ(view().message, "Water does not come out.");
    // The dry view has one way on, back to the sink, so the player can try again without the back
    // button.
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::sink}));
    walk({detail_id::sink});
    EXPECT_EQ(view().picture, "d13sink.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::sinkDry}));

    // A second fresh game, now with the valve open from the start; nothing of the dry run remains.
    enterAt(1, 3, {{keys::d13BulbOpen, 1}});
    walk({detail_id::kitchenCounter, detail_id::sink, detail_id::sinkRunning});
    EXPECT_EQ(view().picture, "d13sinkWater1.jpg");
    // Reading the sounds here also empties the list. Entering the counter plays `stopall` as well,
    // so without this the last check of the test could pass on that earlier sound.
    EXPECT_TRUE(played(takeSounds(), "loop faucet3s.mp3"));
    walk({detail_id::runningTap});  // nothing to fill: the tap goes off
    EXPECT_EQ(view().picture, "d13sink.jpg");
    // The tap's own tag is not kept: the game ends up at the sink, and `lastTag` says so.
    EXPECT_EQ(intKey(keys::lastTag), detail_id::sink);
    // The faucet is a loop and would go on sounding in the sink view unless it is stopped.
    EXPECT_TRUE(played(takeSounds(), "stopall"));
}

// One hotspot serves two vessels, and the selected item decides which flag, event, replacement and
// message follow. With `p_pot.png` selected, `d13PotWaterFilled` becomes 1, `potFilled` is raised
// and the pot is exchanged for `p_pot2.png`.
TEST_F(Rooms01, TheRunningTapFillsThePotOrTheJug) {
    struct Case {
        const char* selected;
        const char* filledFlag;
        int event;
        const char* handedOver;
        const char* message;
    };
    const Case cases[] = {
        {"p_pot.png", keys::d13PotWaterFilled, events::potFilled, "p_pot2.png", "put water in the pot."},
        {"p_water.png", keys::k31FlowerPotWaterFilled, events::pitcherFilled, "p_water2.png", "put water in a jug."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The knife takes the first slot on purpose: `enterAt` selects it, so the vessel is merely
        // carried until it is tapped.
        enterAt(1, 3, {{keys::d13BulbOpen, 1}}, {"p_knife.png", c.selected});
        // Slots count from 0, so this selects the vessel.
        tapSlot(1);
        walk({detail_id::kitchenCounter, detail_id::sink, detail_id::sinkRunning, detail_id::runningTap});
        // The flag and the event are due at the tap itself; the exchange of items and the message
        // are read after the wait.
        EXPECT_EQ(intKey(c.filledFlag), 1);
        EXPECT_TRUE(raised(c.event));
        wait(1.0);
        EXPECT_EQ(view().picture, "d13sink.jpg");
        // The order matters in this comparison: the knife stays first and the filled vessel
        // follows it, with the empty one gone.
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png", c.handedOver}));
        EXPECT_EQ(view().message, c.message);
    }
}

// Both halves walk the same path and differ only in the selected item, so the item alone explains
// the different result.
TEST_F(Rooms01, TheValveOpensOnlyWithTheWrench) {
    enterAt(1, 3, {}, {"p_knife.png"});
    walk({detail_id::kitchenCounter, detail_id::valveDoor, detail_id::valveCupboard, detail_id::openValve});
    // With the wrong item the tap changes nothing but the message: the picture still shows the
    // closed valve, the flag stays 0 and the knife is kept.
    EXPECT_EQ(view().picture, "d13BulbDoorOpen0.jpg");
    EXPECT_EQ(view().message, "Valve is closed.");
    EXPECT_EQ(intKey(keys::d13BulbOpen), 0);
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));

    enterAt(1, 3, {}, {"p_wrench.png"});
    walk({detail_id::kitchenCounter, detail_id::valveDoor, detail_id::valveCupboard, detail_id::openValve});
    // Set at the tap, before the event has played out.
    EXPECT_EQ(intKey(keys::d13BulbOpen), 1);
    EXPECT_TRUE(raised(events::valveOpened));
    // The wrench is used up.
    EXPECT_TRUE(view().inventory.empty());
    // Lets the event finish; by then the view has become `valveCupboardAgain`, from which the back
    // button leads to the counter.
    wait(2.1);
    walk({back, detail_id::sink});
    // The link to the sink: in the same game it now offers the running tap, without the flag
    // having been seeded.
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::sinkRunning}));
}

TEST_F(Rooms01, TheStoveSwitchLightsTheStoveForGood) {
    enterAt(1, 1);
    // The switch can be reached because the stove is off; the living room drops that hotspot once
    // `k11StoveOn` is 1.
    walk({detail_id::livingRoom, detail_id::stoveSwitch, detail_id::switchStoveOn});
    EXPECT_EQ(intKey(keys::k11StoveOn), 1);
    EXPECT_TRUE(raised(events::stoveSwitchOn));
    // Checked before the wait, as the event then moves the player on to another view.
    EXPECT_EQ(intKey(keys::lastTag), detail_id::switchStoveOn);
    wait(6.0);

    // The event leaves the player at the thermometer; back in the living room the switch
    // is gone and the fire burns.
    walk({back});
    EXPECT_EQ(view().picture, "d11living1.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{detail_id::memoToFire, detail_id::thermometer, detail_id::book}));
    EXPECT_TRUE(raised(events::stoveFireClose));
}

// Sitting near the stove is not enough, nor is a lit stove elsewhere the question: the three views
// are visited with the flag at 1 and again at 0.
TEST_F(Rooms01, TheFireIsHeardNearTheStoveOnlyWhileItBurns) {
    struct Case {
        Ints path;
        int stove;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {{detail_id::wineCellar}, 1}, {{detail_id::livingRoom, detail_id::book}, 1}, {{detail_id::livingRoom, detail_id::thermometer}, 1}, {{detail_id::wineCellar}, 0}, {{detail_id::livingRoom, detail_id::book}, 0}, {{detail_id::livingRoom, detail_id::thermometer}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The path's last tag and the stove's state together name the row, since each tag occurs
        // twice.
        SCOPED_TRACE(testing::Message() << c.path.back() << " stove " << c.stove);
        enterAt(1, 1, {{keys::k11StoveOn, c.stove}});
        walk(c.path);
        // One comparison covers both directions. The sounds of the whole walk are read together,
        // so for the rows with stove 0 no view on the way may start the loop either.
        EXPECT_EQ(played(takeSounds(), "loop fire1.mp3"), c.stove == 1);
    }
}

TEST_F(Rooms01, TheBurningStoveFlickersInTheLivingRoom) {
    enterAt(1, 1, {{keys::k11StoveOn, 1}});
    walk({detail_id::livingRoom});
    EXPECT_TRUE(raised(events::stoveFireClose));
    // The flicker runs while the player looks around, so it must not hold back taps; the next step
    // taps on during it.
    EXPECT_EQ(intKey(keys::noTouch), 0);
    walk({detail_id::thermometer});
    // The thermometer's picture follows the stove: `d11galileo1.jpg` while it burns,
    // `d11galileo0.jpg` while it is off.
    EXPECT_EQ(view().picture, "d11galileo1.jpg");
    EXPECT_EQ(view().message, "It looks like a Galilean thermometer.");
}

TEST_F(Rooms01, TheCookerBoilsOnlyThePotOfWater) {
    struct Case {
        const char* selected;
        int boiled;
    };
    // `p_pot2.png` is the pot after it was filled at the tap, `p_pot.png` the pot before that.
    const Case cases[] = {{"p_pot2.png", 1}, {"p_pot.png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        enterAt(1, 3, {{keys::k13rangeOn, 1}}, {c.selected});
        walk({detail_id::kitchenCounter, detail_id::cookerOn});
        // The leading space belongs to the text, and the comparison is exact.
        EXPECT_EQ(view().message, " The electromagnetic cooker turned on");
        walk({detail_id::boilWater});
        EXPECT_EQ(intKey(keys::k13PotWaterBoiled), c.boiled);
        EXPECT_EQ(raised(events::waterBoiled), c.boiled == 1);
        // Holds for both pots: the tap is recorded even when nothing boils.
        EXPECT_EQ(intKey(keys::lastTag), detail_id::boilWater);
        // What follows describes a tap without effect, so the row that boils leaves here. The
        // empty pot must leave the picture as it was and stay in the inventory.
        if (c.boiled) continue;
        EXPECT_EQ(view().picture, "d13rangeOn.jpg");
        EXPECT_EQ(view().inventory, (Strings{c.selected}));
    }
}

TEST_F(Rooms01, TheCupSaysWhatIsInIt) {
    struct Case {
        int cocoa;
        const char* message;
    };
    // The flag is a stage, not a switch: 0 is a cup without cocoa, 1 holds powder and 2 the
    // finished drink. The empty cup has no message.
    const Case cases[] = {{0, ""}, {1, "a cup with cocoa powder."}, {2, "a cup of coca."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cocoa);
        enterAt(1, 3, {{keys::k13cocoaSet, c.cocoa}});
        walk({detail_id::kitchenCounter, detail_id::cocoaCup});
        // The stage is part of the picture's name, so 1 gives `d13cup1.jpg`.
        EXPECT_EQ(view().picture, "d13cup" + std::to_string(c.cocoa) + ".jpg");
        EXPECT_EQ(view().message, c.message);
        // The cup can be tapped at all three stages, even when it is full; what the tap does is
        // decided afterwards.
        EXPECT_EQ(hotspotTags(), (Ints{detail_id::fillCup}));
    }
}

TEST_F(Rooms01, HotWaterGoesIntoTheCupOnlyOnTopOfTheCocoa) {
    // The hot water comes first and is therefore selected, which lets the test try the wrong order
    // before the right one.
    enterAt(1, 3, {}, {"p_pot3.png", "p_cocoaCan.png"});
    walk({detail_id::kitchenCounter, detail_id::cocoaCup, detail_id::fillCup});
    // Pouring onto an empty cup is refused: the stage stays 0 and neither item is lost.
    EXPECT_EQ(intKey(keys::k13cocoaSet), 0);
    EXPECT_EQ(view().inventory, (Strings{"p_pot3.png", "p_cocoaCan.png"}));

    tapSlot(1);
    walk({detail_id::fillCup});
    // The cup changes after a short delay, so picture and message are read when it is over.
    wait(0.6);
    EXPECT_EQ(view().picture, "d13cup1.jpg");
    EXPECT_EQ(view().message, "put cocoa powder.");

    // The pot stood before the can, so its slot is 0 whether or not the can has left the
    // inventory.
    tapSlot(0);
    walk({detail_id::fillCup});
    wait(0.6);
    EXPECT_EQ(intKey(keys::k13cocoaSet), 2);
    EXPECT_EQ(view().picture, "d13cup2.jpg");
    EXPECT_EQ(view().message, "poured hot water..");
    // Both items are used up by now, the powder as well as the water.
    EXPECT_TRUE(view().inventory.empty());
}

TEST_F(Rooms01, TheOpenWasherShowsTheDishesInsideAndTheirOverlaysClearTheBar) {
    struct Case {
        const char* what;
        Flags flags;
        Strings overlays;
        const char* message;
    };
    // The overlays are listed from the bottom up. A washed dish keeps its dirty overlay and gets
    // the clean one on top, so the last row has three pictures for two dishes: dirty second, dirty
    // first, clean first. As soon as a dish is inside, the message is empty.
    const Case cases[] = {
        {"empty", {}, {}, "It looks like a dishwasher."},
        {"second dish in", {{keys::k13dish2Set, 1}}, {"d13washerDishDirt2.png"}, ""},
        {"first dish washed, second dirty",
         {{keys::k13dish1Set, 1}, {keys::k13dish1Wash, 1}, {keys::k13dish2Set, 1}},
         {"d13washerDishDirt2.png", "d13washerDishDirt1.png", "d13washerDish1.png"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(1, 3, c.flags);
        walk({detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside});
        EXPECT_EQ(view().picture, "d13washerOpen.jpg");
        // `overlays` returns the sprites without a name in laying order, so a wrong order fails as
        // well as a missing picture.
        EXPECT_EQ(overlays(), c.overlays);
        EXPECT_EQ(view().message, c.message);
        EXPECT_TRUE(played(takeSounds(), "play refrigeratorOpen.mp3"));
        // The same two hotspots in all three states: load the washer, or go back to its closed
        // view.
        EXPECT_EQ(hotspotTags(), (Ints{detail_id::loadWasher, detail_id::washer}));
    }
}

TEST_F(Rooms01, PuttingADishIntoTheWasher) {
    struct Case {
        const char* what;
        Flags flags;
        const char* selected;
        const char* setFlag;  // written by the dish, or nullptr
        const char* picture;
        int lastTag;
    };
    // A tap with a dish, or with something that is no dish, shows the open washer again under the
    // id `washerInsideAgain`. When both wash flags are 1 it leads to `washedDishes` instead,
    // whatever is selected here being left alone.
    const Case cases[] = {
        {"first dish", {}, "p_dish1.png", keys::k13dish1Set, "d13washerOpen.jpg", detail_id::washerInsideAgain},
        {"second dish", {}, "p_dish2.png", keys::k13dish2Set, "d13washerOpen.jpg", detail_id::washerInsideAgain},
        {"no dish", {}, "p_knife.png", nullptr, "d13washerOpen.jpg", detail_id::washerInsideAgain},
        {"both washed", {{keys::k13dish1Wash, 1}, {keys::k13dish2Wash, 1}}, "p_knife.png", nullptr, "d13washerDishUp.jpg", detail_id::washedDishes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(1, 3, c.flags, {c.selected});
        walk({detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside});
        // Drops the sound of opening the door on the way in, so that the check below sees just
        // what loading plays.
        takeSounds();
        walk({detail_id::loadWasher});
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(intKey(keys::lastTag), c.lastTag);
        EXPECT_EQ(view().message, "");
        EXPECT_FALSE(played(takeSounds(), "play refrigeratorOpen.mp3"));
        // A dish that went in sets its own flag and leaves the inventory; the knife changes no
        // inventory.
        if (c.setFlag) {
            EXPECT_EQ(intKey(c.setFlag), 1);
            EXPECT_TRUE(view().inventory.empty());
        } else {
            EXPECT_EQ(view().inventory, (Strings{c.selected}));
        }
        // Loading does not start the machine; that takes the separate `runWasher` tap.
        EXPECT_FALSE(raised(events::dishwasher));
    }
}

TEST_F(Rooms01, ADishPutInComesOutWashed) {
    enterAt(1, 3, {}, {"p_dish1.png"});
    walk({detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside, detail_id::loadWasher});
    EXPECT_EQ(overlays(), (Strings{"d13washerDishDirt1.png"}));
    // The first tap closes the door, since the open view has no way to run the machine.
    walk({detail_id::washer, detail_id::runWasher});
    EXPECT_TRUE(raised(events::dishwasher));
    // The washing takes time, and its results are read after it.
    wait(3.1);
    EXPECT_EQ(intKey(keys::k13dish1Wash), 1);
    // A dish that was never put in must not count as washed, or the washer would go on to
    // `washedDishes` with one dish missing.
    EXPECT_EQ(intKey(keys::k13dish2Wash), 0);
    walk({detail_id::washerInside});
    EXPECT_EQ(overlays(), (Strings{"d13washerDishDirt1.png", "d13washerDish1.png"}));
}

// Views built by one entry under two ids: only one of them plays the entry's sound.
TEST_F(Rooms01, SharedEntriesDifferOnlyInTheirSound) {
    // One stop of the tour: the taps from wherever the previous stop ended, the time to let events
    // finish, and what must then be seen. `plays` says whether this stop is the one that sounds.
    struct Visit {
        Ints path;
        double wait;
        int id;
        const char* picture;
        Ints hotspots;
        bool plays;
    };
    // The two visits belong to one game. Which one sounds varies: the taped box is heard on the
    // second visit, the other three on the first. The plate shelf is seeded with its dish already
    // taken, so the card behind it can be tapped to leave and come back.
    struct Case {
        const char* what;
        Flags flags;
        Strings inventory;
        int room, dir;
        const char* sound;
        Visit first, second;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"taped box", {}, {}, 0, 0, "play dontOpen03.mp3",
         {{detail_id::table, detail_id::tapedBox}, 0, detail_id::tapedBox, "d00box0.jpg", {detail_id::tapedBoxAgain}, false},
         {{detail_id::tapedBoxAgain}, 0, detail_id::tapedBoxAgain, "d00box0.jpg", {detail_id::tapedBoxAgain}, true}},
        {"valve cupboard", {}, {"p_wrench.png"}, 1, 3, "play lockerOpen1.mp3",
         {{detail_id::kitchenCounter, detail_id::valveDoor, detail_id::valveCupboard}, 0, detail_id::valveCupboard, "d13BulbDoorOpen0.jpg", {detail_id::openValve}, true},
         {{detail_id::openValve}, 2.1, detail_id::valveCupboardAgain, "d13BulbDoorOpen1.jpg", {}, false}},
        {"open washer", {}, {}, 1, 3, "play refrigeratorOpen.mp3",
         {{detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside}, 0, detail_id::washerInside, "d13washerOpen.jpg", {detail_id::loadWasher, detail_id::washer}, true},
         {{detail_id::loadWasher}, 0, detail_id::washerInsideAgain, "d13washerOpen.jpg", {detail_id::loadWasher, detail_id::washer}, false}},
        {"plate shelf", {{keys::k13doorRROpen, 1}, {keys::itemDish1, 1}}, {}, 1, 3, "play lockerOpen1.mp3",
         {{detail_id::rightCupboard, detail_id::plateShelf}, 0, detail_id::plateShelf, "d13doorR_R_open.jpg", {locks::doorRLSwitches, detail_id::dialCard}, true},
         {{detail_id::dialCard, back}, 0, detail_id::plateShelfAgain, "d13doorR_R_open.jpg", {locks::doorRLSwitches, detail_id::dialCard}, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Outside the loop over the visits on purpose: entering again would put the player back at
        // the wall, and the second path would not start from the first view.
        enterAt(c.room, c.dir, c.flags, c.inventory);
        for (const Visit& visit : {c.first, c.second}) {
            SCOPED_TRACE(visit.id);
            walk(visit.path);
            wait(visit.wait);
            // The picture is the same for most pairs, so the id is what tells the two views apart.
            EXPECT_EQ(intKey(keys::lastTag), visit.id);
            EXPECT_EQ(view().picture, visit.picture);
            EXPECT_EQ(hotspotTags(), visit.hotspots);
            // The sounds are taken once per visit, so the first visit's sound cannot be credited
            // to the second.
            EXPECT_EQ(played(takeSounds(), c.sound), visit.plays);
        }
    }
}

TEST_F(Rooms01, TheMarkBehindThePlatesShowsOnceTheDishIsTaken) {
    enterAt(1, 3, {{keys::k13doorRROpen, 1}});
    walk({detail_id::rightCupboard, detail_id::plateShelf});
    // The point lies in both the dish's and the card's rectangle, which each span x from 300 to
    // 640 and y from 0 to 640. The dish is laid last and so lies on top and gets the tap.
    tapPicture(470, 320);
    EXPECT_EQ(intKey(keys::itemDish1), 1) << "the dish lies over the mark";
    // Picking up opens the item's close-up, which has to be closed before the picture below can be
    // tapped.
    closeCloseUp();
    // The same point as before: with the dish gone, the tap reaches the card.
    tapPicture(470, 320);
    EXPECT_EQ(view().picture, "d13doorR_R_mark.jpg");
}

// Every rectangle of every view with hotspots, lying items included, in laying order.
TEST_F(Rooms01, EachViewLaysItsHotspotsOverTheRectanglesOfItsTable) {
    // Rows with rectangles are compared with just those; `fromTable` is an empty list and makes
    // the helper work out the expected spots from the catalogue and the row's flags. An empty list
    // written by hand would mean the same, so a view without hotspots does not belong here. The
    // leading id is the expected `lastTag`, which need not be the last tag of the path: input 0 of
    // the picture frames leads to `movedPicture`.
    constexpr float w = 640;  // the whole picture
    // clang-format off: a table laid out by hand
    const RectCase cases[] = {
        // room 0
        {detail_id::table, 0, 0, {}, {detail_id::table}, fromTable},
        {detail_id::tapedBox, 0, 0, {}, {detail_id::table, detail_id::tapedBox}, {{detail_id::tapedBoxAgain, 0, 0, w, w}}},
        {detail_id::tapedBox, 0, 0, {{keys::k00tapeCut, 1}}, {detail_id::table, detail_id::tapedBox}, {{detail_id::openBox, 0, 0, w, w}}},
        {detail_id::entranceDoors, 0, 3, {}, {detail_id::entranceDoors}, {{locks::doorSwitches, 0, 0, w, w}}},
        {detail_id::movedPicture, 0, 3, {{keys::k01pictureUnlock, 1}}, {locks::pictureFrames, input(locks::pictureFrames, 0)}, fromTable},
        // room 1: drawers and the stove
        {detail_id::leftDrawer, 1, 0, {}, {detail_id::leftDrawer}, fromTable},
        {detail_id::leftDrawerOpen, 1, 0, {{keys::k10LOpen, 1}}, {detail_id::leftDrawer, detail_id::leftDrawerOpen}, fromTable},
        {detail_id::rightDrawer, 1, 0, {}, {detail_id::rightDrawer}, {{locks::drawerRButtons, 200, 200, 400, 500}}},
        {detail_id::rightDrawer, 1, 0, {{keys::k10ROpen, 1}}, {detail_id::rightDrawer}, {{detail_id::rightDrawerOpen, 0, 0, w, w}}},
        {detail_id::rightDrawerOpen, 1, 0, {{keys::k10ROpen, 1}}, {detail_id::rightDrawer, detail_id::rightDrawerOpen}, fromTable},
        {detail_id::livingRoom, 1, 1, {}, {detail_id::livingRoom},
         {{detail_id::memoToFire, 0, 150, 640, 350}, {detail_id::thermometer, 0, 0, 200, 300}, {detail_id::book, 400, 0, 640, 200}, {detail_id::stoveSwitch, 500, 200, 640, 400}}},
        {detail_id::stoveSwitch, 1, 1, {}, {detail_id::livingRoom, detail_id::stoveSwitch}, {{detail_id::switchStoveOn, 0, 0, w, w}}},
        // room 1: the kitchen
        {detail_id::leftCupboard, 1, 3, {}, {detail_id::leftCupboard}, {{detail_id::leftCupboardLeftOpen, 0, 0, 300, 640}, {locks::doorLButtons, 300, 0, 640, 640}}},
        {detail_id::leftCupboardLeftOpen, 1, 3, {}, {detail_id::leftCupboard, detail_id::leftCupboardLeftOpen}, fromTable},
        {detail_id::leftCupboardRightOpen, 1, 3, {{keys::k13doorLOpen, 1}}, {detail_id::leftCupboard, detail_id::leftCupboardRightOpen}, fromTable},
        {detail_id::kitchenCounter, 1, 3, {}, {detail_id::kitchenCounter}, fromTable},
        {detail_id::cookerOn, 1, 3, {{keys::k13rangeOn, 1}}, {detail_id::kitchenCounter, detail_id::cookerOn}, fromTable},
        {detail_id::sink, 1, 3, {}, {detail_id::kitchenCounter, detail_id::sink}, fromTable},
        {detail_id::sinkRunning, 1, 3, {{keys::d13BulbOpen, 1}}, {detail_id::kitchenCounter, detail_id::sink, detail_id::sinkRunning}, fromTable},
        {detail_id::sinkDry, 1, 3, {}, {detail_id::kitchenCounter, detail_id::sink, detail_id::sinkDry}, fromTable},
        {detail_id::valveDoor, 1, 3, {}, {detail_id::kitchenCounter, detail_id::valveDoor}, fromTable},
        {detail_id::valveCupboard, 1, 3, {}, {detail_id::kitchenCounter, detail_id::valveDoor, detail_id::valveCupboard}, {{detail_id::openValve, 0, 0, w, w}}},
        {detail_id::cocoaCup, 1, 3, {}, {detail_id::kitchenCounter, detail_id::cocoaCup}, {{detail_id::fillCup, 0, 0, w, w}}},
        {detail_id::washer, 1, 3, {}, {detail_id::kitchenCounter, detail_id::washer}, fromTable},
        {detail_id::washerInside, 1, 3, {}, {detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside}, {{detail_id::loadWasher, 0, 200, 640, 640}, {detail_id::washer, 0, 0, 640, 200}}},
        {detail_id::rightCupboard, 1, 3, {}, {detail_id::rightCupboard}, fromTable},
        {detail_id::rightCupboardLeftOpen, 1, 3, {{keys::k13doorRLOpen, 1}}, {detail_id::rightCupboard, detail_id::rightCupboardLeftOpen}, fromTable},
        {detail_id::plateShelf, 1, 3, {{keys::k13doorRROpen, 1}}, {detail_id::rightCupboard, detail_id::plateShelf},
         {{locks::doorRLSwitches, 0, 0, 300, 640}, {detail_id::dialCard, 300, 0, 640, 640}, {pickup_tag::dish1, 300, 0, 640, 640}}},
    };
    // clang-format on
    for (const RectCase& c : cases) expectHotspotRects(c);
}

// No spot leads to the switch once the stove burns; the view itself still shows it on.
TEST_F(Rooms01, TheLitStoveShowsItsSwitchOnAndTakesNoMoreTaps) {
    enterAt(1, 1, {{keys::k11StoveOn, 1}});
    // Built directly, because no tap leads to this view while the stove is lit.
    game().makeDetailView(detail_id::stoveSwitch);
    EXPECT_EQ(view().picture, "d11stoveSwitch.jpg");
    EXPECT_EQ(overlays(), (Strings{"d11stoveSwitchOn.png"}));
    // While the stove is off this view offers `switchStoveOn` over the whole picture; without it
    // the stove cannot be lit a second time.
    EXPECT_TRUE(view().hotspots.empty());
}

// Every message the views of these rooms show, in both languages, byte for byte.
TEST_F(Rooms01, TheViewsSpeakBothLanguages) {
    // A row is played once in each language, from a fresh game both times. `wait` is 0 where the
    // message is there on entry and 0.6 where the cup has to change first.
    struct Case {
        const char* what;
        Flags flags;
        Strings inventory;  // the first one selected
        Ints path;          // from the kitchen wall, or the living room for the thermometer
        double wait;
        const char* jp;
        const char* en;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"thermometer", {}, {}, {detail_id::livingRoom, detail_id::thermometer}, 0, "ガリレオ温度計のようだ", "It looks like a Galilean thermometer."},
        {"cooker", {}, {}, {detail_id::kitchenCounter, locks::cookerDials}, 0, "電磁調理器だ。", "It is an electromagnetic cooker."},
        {"cooker on", {{keys::k13rangeOn, 1}}, {}, {detail_id::kitchenCounter, detail_id::cookerOn}, 0, "電磁調理器がOnになった",
         " The electromagnetic cooker turned on"},
        {"dry sink", {}, {}, {detail_id::kitchenCounter, detail_id::sink, detail_id::sinkDry}, 0, "水が出ない", "Water does not come out."},
        {"valve shut", {}, {}, {detail_id::kitchenCounter, detail_id::valveDoor, detail_id::valveCupboard, detail_id::openValve}, 0, "バルブが閉まっている。", "Valve is closed."},
        {"cup with powder", {{keys::k13cocoaSet, 1}}, {}, {detail_id::kitchenCounter, detail_id::cocoaCup}, 0, "ココアの粉の入ったカップだ", "a cup with cocoa powder."},
        {"cup of cocoa", {{keys::k13cocoaSet, 2}}, {}, {detail_id::kitchenCounter, detail_id::cocoaCup}, 0, "ココアだ", "a cup of coca."},
        {"powder in", {}, {"p_cocoaCan.png"}, {detail_id::kitchenCounter, detail_id::cocoaCup, detail_id::fillCup}, 0.6, "ココアを入れた", "put cocoa powder."},
        {"hot water in", {{keys::k13cocoaSet, 1}}, {"p_pot3.png"}, {detail_id::kitchenCounter, detail_id::cocoaCup, detail_id::fillCup}, 0.6, "お湯を注いだ", "poured hot water.."},
        {"washer", {}, {}, {detail_id::kitchenCounter, detail_id::washer, detail_id::washerInside}, 0, "食洗機のようだ。", "It looks like a dishwasher."},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const loom::Language language : {loom::Language::japanese, loom::Language::english}) {
            const bool japanese = language == loom::Language::japanese;
            SCOPED_TRACE(testing::Message() << c.what << (japanese ? " in Japanese" : " in English"));
            // Chosen before the game is entered, so that the views are built in this language from
            // the start.
            useLanguage(language);
            // The first tag of the path tells the wall: the living room is reached from direction
            // 1, everything else here from the kitchen in direction 3. A row that starts elsewhere
            // would need another case.
            enterAt(1, c.path.front() == detail_id::livingRoom ? 1 : 3, c.flags, c.inventory);
            walk(c.path);
            wait(c.wait);
            EXPECT_EQ(view().message, japanese ? c.jp : c.en);
        }
    }
}

}  // namespace
