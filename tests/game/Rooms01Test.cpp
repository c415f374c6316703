// The detail views of the entrance hall and the living room with its kitchen, played by taps:
// where each spot leads in each state of the house, the items lying about, the sink, the
// valve, the stove, the cooker, the cup, the dishwasher and the views that share one entry.
#include <initializer_list>
#include <utility>

#include "RoomTestHelpers.h"
#include "SpotRects.h"

namespace {

class Rooms01 : public RoomTest {};

TEST_F(Rooms01, EachSpotLeadsWhereTheStateOfTheHouseSays) {
    // clang-format off: a table laid out by hand
    const SpotCase cases[] = {
        {"table", 0, 0, {}, {2042}, "d00table.jpg", {2041, 2043, 2025}, nullptr},
        {"lamp off", 0, 0, {}, {2028}, "d00light_0.jpg", {}, nullptr},
        {"lamp on", 0, 0, {{keys::k01lightOn, 1}}, {2028}, "d00light_1.jpg", {}, nullptr},
        {"entrance doors shut", 0, 3, {}, {2054}, "d01doors.jpg", {2044}, nullptr},
        {"opened box", 0, 0, {{keys::k00tapeCut, 1}}, {2042, 2025}, "d00box1.jpg", {2027}, nullptr},
        {"box lid", 0, 0, {{keys::k00tapeCut, 1}}, {2042, 2025, 2027}, "d00boxOpen.jpg", {}, "play BoxOpen03.mp3"},
        {"left drawer open", 1, 0, {{keys::k10LOpen, 1}}, {2064, 2071}, "d10drawerLOpen.jpg", {2008}, "play DrawerOpen2.mp3"},
        {"right drawer shut", 1, 0, {}, {2072}, "d10drawerR.jpg", {2073}, nullptr},
        {"right drawer open", 1, 0, {{keys::k10ROpen, 1}}, {2072, 2077}, "d10drawerROpen.jpg", {2024}, "play DrawerOpen2.mp3"},
        {"living room", 1, 1, {}, {2079}, "d11living0.jpg", {2084, 2082, 2081, 2085}, nullptr},
        {"living room, cupboards open", 1, 1, {{keys::k13doorRROpen, 1}, {keys::k13doorLOpen, 1}}, {2079},
         "d11living0.jpg", {2084, 2085}, nullptr},
        {"living room, stove lit", 1, 1, {{keys::k11StoveOn, 1}}, {2079}, "d11living1.jpg", {2084, 2082, 2081}, "loop fire1.mp3"},
        {"stove switch", 1, 1, {}, {2079, 2085}, "d11stoveSwitch.jpg", {2086}, nullptr},
        {"thermometer", 1, 1, {}, {2079, 2082}, "d11galileo0.jpg", {}, nullptr},
        {"left cupboard", 1, 3, {}, {2088}, "d13doorL.jpg", {2089, 2090}, nullptr},
        {"left cupboard unlocked", 1, 3, {{keys::k13doorLOpen, 1}}, {2088}, "d13doorL.jpg", {2089, 2095}, nullptr},
        {"cocoa shelf", 1, 3, {}, {2088, 2089}, "d13doorLL_open.jpg", {2090, 2002}, "play lockerOpen1.mp3"},
        {"dish shelf", 1, 3, {{keys::k13doorLOpen, 1}}, {2088, 2095}, "d13doorLR_open.jpg", {2089, 2096}, "play lockerOpen1.mp3"},
        {"kitchen", 1, 3, {}, {2097}, "d13kitchenC.jpg", {2098, 2106, 2111, 2115, 2117}, "stopall"},
        {"kitchen, cooker on", 1, 3, {{keys::k13rangeOn, 1}}, {2097}, "d13kitchenC.jpg", {2104, 2106, 2111, 2115, 2117}, nullptr},
        {"cooker on", 1, 3, {{keys::k13rangeOn, 1}}, {2097, 2104}, "d13rangeOn.jpg", {2105}, nullptr},
        {"washer", 1, 3, {}, {2097, 2117}, "d13washer.jpg", {2119, 2118}, nullptr},
        {"right cupboard", 1, 3, {}, {2123}, "d13doorR.jpg", {2124, 2132}, nullptr},
        {"right cupboard unlocked", 1, 3, {{keys::k13doorRLOpen, 1}, {keys::k13doorRROpen, 1}}, {2123}, "d13doorR.jpg",
         {2131, 2139}, nullptr},
        {"pot shelf", 1, 3, {{keys::k13doorRLOpen, 1}}, {2123, 2131}, "d13doorR_L_open.jpg", {2132, 2019}, "play lockerOpen1.mp3"},
        {"plate shelf", 1, 3, {{keys::k13doorRROpen, 1}}, {2123, 2139}, "d13doorR_R_open.jpg", {2124, 2141, 2003},
         "play lockerOpen1.mp3"},
    };
    // clang-format on
    for (const SpotCase& c : cases) expectSpotLeadsThere(c);
}

TEST_F(Rooms01, LockPanelsOpenFromTheirViews) {
    const PanelCase cases[] = {
        {0, 0, {}, {2029}, "d00lightBtn.jpg"},
        {0, 3, {}, {2054, 2044}, "d01doorBtn.jpg"},
        {0, 3, {}, {2058}, "d01picture.jpg"},
        {1, 0, {}, {2064, 2065}, "d10drawerL_Btn.jpg"},
        {1, 0, {}, {2072, 2073}, "d10drawerR_Btn.jpg"},
        {1, 3, {}, {2088, 2090}, "d13doorL_btn.jpg"},
        {1, 3, {}, {2097, 2098}, "d13range.jpg"},
        {1, 3, {}, {2123, 2124}, "d13doorR_L_btn.jpg"},
        {1, 3, {}, {2123, 2132}, "d13doorR_R_btn.jpg"},
    };
    for (const PanelCase& c : cases) expectPanelOpens(c);
}

TEST_F(Rooms01, TheCookerPanelNamesTheCooker) {
    enterAt(1, 3);
    walk({2097, 2098});
    EXPECT_EQ(view().message, "It is an electromagnetic cooker.");
}

TEST_F(Rooms01, EnteringTheLeftCupboardStartsItsButtonSequenceAfresh) {
    enterAt(1, 3);
    walk({2088, 2090, 2091, 2092});
    EXPECT_EQ(game().lockState(2090).presses, 2);
    walk({back});
    EXPECT_EQ(view().picture, "d13doorL.jpg");
    EXPECT_EQ(game().lockState(2090).presses, 0);
    EXPECT_EQ(game().lockState(2090).digits, 0);
}

TEST_F(Rooms01, OpenDoorsAreAWayOnNotAView) {
    struct Case {
        int room, dir;
        Flags flags;
        int tag;
        int toRoom, toDir;
    };
    const Case cases[] = {
        {0, 0, {{keys::k01lightOn, 1}, {keys::k01Open, 1}}, 2054, 1, 0},
        {1, 2, {}, 2087, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        enterAt(c.room, c.dir, c.flags);
        const std::string mainView = view().picture;
        tapHotspot(c.tag);
        EXPECT_EQ(view().picture, mainView) << "the picture stays until the walk ends";
        EXPECT_TRUE(played(takeSounds(), "play bootsMoveRoom1.mp3"));
        wait(0.5);
        EXPECT_EQ(game().roomIndex, c.toRoom);
        EXPECT_EQ(game().dirIndex, c.toDir);
        EXPECT_EQ(game().viewKind, 0);
        EXPECT_EQ(intKey(keys::lastRroomID), c.toRoom);
    }
}

TEST_F(Rooms01, ItemsLieUntilPickedUpAndAreGoneAfterwards) {
    const LyingItemCase cases[] = {
        {keys::itemKnife, 2009, 0, 3, {{keys::k01pictureUnlock, 1}}, {2058, 2059}},
        {keys::itemKeyStairs, 2008, 1, 0, {{keys::k10LOpen, 1}}, {2064, 2071}},
        {keys::itemWrench, 2024, 1, 0, {{keys::k10ROpen, 1}}, {2072, 2077}},
        {keys::itemCocoaCan, 2002, 1, 3, {}, {2088, 2089}},
        {keys::itemPot, 2019, 1, 3, {{keys::k13doorRLOpen, 1}}, {2123, 2131}},
        {keys::itemDish1, 2003, 1, 3, {{keys::k13doorRROpen, 1}}, {2123, 2139}},
    };
    for (const LyingItemCase& c : cases) expectItemLiesUntilPickedUp(c);
}

TEST_F(Rooms01, TheSinkStaysDryUntilTheValveIsOpen) {
    enterAt(1, 3);
    walk({2097, 2106, 2108});
    EXPECT_EQ(view().picture, "d13sinkWater0.jpg");
    EXPECT_EQ(view().message, "Water does not come out.");
    EXPECT_EQ(hotspotTags(), (Ints{2106}));
    walk({2106});
    EXPECT_EQ(view().picture, "d13sink.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2108}));

    enterAt(1, 3, {{keys::d13BulbOpen, 1}});
    walk({2097, 2106, 2107});
    EXPECT_EQ(view().picture, "d13sinkWater1.jpg");
    EXPECT_TRUE(played(takeSounds(), "loop faucet3s.mp3"));
    walk({2109});  // nothing to fill: the tap goes off
    EXPECT_EQ(view().picture, "d13sink.jpg");
    EXPECT_EQ(intKey(keys::lastTag), 2106);
    EXPECT_TRUE(played(takeSounds(), "stopall"));
}

TEST_F(Rooms01, TheRunningTapFillsThePotOrTheJug) {
    struct Case {
        const char* selected;
        const char* filledFlag;
        int event;
        const char* handedOver;
        const char* message;
    };
    const Case cases[] = {
        {"p_pot.png", keys::d13PotWaterFilled, 3010, "p_pot2.png", "put water in the pot."},
        {"p_water.png", keys::k31FlowerPotWaterFilled, 3015, "p_water2.png", "put water in a jug."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        enterAt(1, 3, {{keys::d13BulbOpen, 1}}, {"p_knife.png", c.selected});
        tapSlot(1);
        walk({2097, 2106, 2107, 2109});
        EXPECT_EQ(intKey(c.filledFlag), 1);
        EXPECT_TRUE(raised(c.event));
        wait(1.0);
        EXPECT_EQ(view().picture, "d13sink.jpg");
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png", c.handedOver}));
        EXPECT_EQ(view().message, c.message);
    }
}

TEST_F(Rooms01, TheValveOpensOnlyWithTheWrench) {
    enterAt(1, 3, {}, {"p_knife.png"});
    walk({2097, 2111, 2112, 2114});
    EXPECT_EQ(view().picture, "d13BulbDoorOpen0.jpg");
    EXPECT_EQ(view().message, "Valve is closed.");
    EXPECT_EQ(intKey(keys::d13BulbOpen), 0);
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));

    enterAt(1, 3, {}, {"p_wrench.png"});
    walk({2097, 2111, 2112, 2114});
    EXPECT_EQ(intKey(keys::d13BulbOpen), 1);
    EXPECT_TRUE(raised(3009));
    EXPECT_TRUE(view().inventory.empty());
    wait(2.1);
    walk({back, 2106});
    EXPECT_EQ(hotspotTags(), (Ints{2107}));
}

TEST_F(Rooms01, TheStoveSwitchLightsTheStoveForGood) {
    enterAt(1, 1);
    walk({2079, 2085, 2086});
    EXPECT_EQ(intKey(keys::k11StoveOn), 1);
    EXPECT_TRUE(raised(3006));
    EXPECT_EQ(intKey(keys::lastTag), 2086);
    wait(6.0);

    // The event leaves the player at the thermometer; back in the living room the switch
    // is gone and the fire burns.
    walk({back});
    EXPECT_EQ(view().picture, "d11living1.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2084, 2082, 2081}));
    EXPECT_TRUE(raised(3005));
}

TEST_F(Rooms01, TheFireIsHeardNearTheStoveOnlyWhileItBurns) {
    struct Case {
        Ints path;
        int stove;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {{2080}, 1}, {{2079, 2081}, 1}, {{2079, 2082}, 1}, {{2080}, 0}, {{2079, 2081}, 0}, {{2079, 2082}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.back() << " stove " << c.stove);
        enterAt(1, 1, {{keys::k11StoveOn, c.stove}});
        walk(c.path);
        EXPECT_EQ(played(takeSounds(), "loop fire1.mp3"), c.stove == 1);
    }
}

TEST_F(Rooms01, TheBurningStoveFlickersInTheLivingRoom) {
    enterAt(1, 1, {{keys::k11StoveOn, 1}});
    walk({2079});
    EXPECT_TRUE(raised(3005));
    EXPECT_EQ(intKey(keys::noTouch), 0);
    walk({2082});
    EXPECT_EQ(view().picture, "d11galileo1.jpg");
    EXPECT_EQ(view().message, "It looks like a Galilean thermometer.");
}

TEST_F(Rooms01, TheCookerBoilsOnlyThePotOfWater) {
    struct Case {
        const char* selected;
        int boiled;
    };
    const Case cases[] = {{"p_pot2.png", 1}, {"p_pot.png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        enterAt(1, 3, {{keys::k13rangeOn, 1}}, {c.selected});
        walk({2097, 2104});
        EXPECT_EQ(view().message, " The electromagnetic cooker turned on");
        walk({2105});
        EXPECT_EQ(intKey(keys::k13PotWaterBoiled), c.boiled);
        EXPECT_EQ(raised(3011), c.boiled == 1);
        EXPECT_EQ(intKey(keys::lastTag), 2105);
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
    const Case cases[] = {{0, ""}, {1, "a cup with cocoa powder."}, {2, "a cup of coca."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cocoa);
        enterAt(1, 3, {{keys::k13cocoaSet, c.cocoa}});
        walk({2097, 2115});
        EXPECT_EQ(view().picture, "d13cup" + std::to_string(c.cocoa) + ".jpg");
        EXPECT_EQ(view().message, c.message);
        EXPECT_EQ(hotspotTags(), (Ints{2116}));
    }
}

TEST_F(Rooms01, HotWaterGoesIntoTheCupOnlyOnTopOfTheCocoa) {
    enterAt(1, 3, {}, {"p_pot3.png", "p_cocoaCan.png"});
    walk({2097, 2115, 2116});
    EXPECT_EQ(intKey(keys::k13cocoaSet), 0);
    EXPECT_EQ(view().inventory, (Strings{"p_pot3.png", "p_cocoaCan.png"}));

    tapSlot(1);
    walk({2116});
    wait(0.6);
    EXPECT_EQ(view().picture, "d13cup1.jpg");
    EXPECT_EQ(view().message, "put cocoa powder.");

    tapSlot(0);
    walk({2116});
    wait(0.6);
    EXPECT_EQ(intKey(keys::k13cocoaSet), 2);
    EXPECT_EQ(view().picture, "d13cup2.jpg");
    EXPECT_EQ(view().message, "poured hot water..");
    EXPECT_TRUE(view().inventory.empty());
}

TEST_F(Rooms01, TheOpenWasherShowsTheDishesInsideAndTheirOverlaysClearTheBar) {
    struct Case {
        const char* what;
        Flags flags;
        Strings overlays;
        const char* message;
    };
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
        walk({2097, 2117, 2119});
        EXPECT_EQ(view().picture, "d13washerOpen.jpg");
        EXPECT_EQ(overlays(), c.overlays);
        EXPECT_EQ(view().message, c.message);
        EXPECT_TRUE(played(takeSounds(), "play refrigeratorOpen.mp3"));
        EXPECT_EQ(hotspotTags(), (Ints{2121, 2117}));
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
    const Case cases[] = {
        {"first dish", {}, "p_dish1.png", keys::k13dish1Set, "d13washerOpen.jpg", 2120},
        {"second dish", {}, "p_dish2.png", keys::k13dish2Set, "d13washerOpen.jpg", 2120},
        {"no dish", {}, "p_knife.png", nullptr, "d13washerOpen.jpg", 2120},
        {"both washed", {{keys::k13dish1Wash, 1}, {keys::k13dish2Wash, 1}}, "p_knife.png", nullptr, "d13washerDishUp.jpg", 2122},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(1, 3, c.flags, {c.selected});
        walk({2097, 2117, 2119});
        takeSounds();
        walk({2121});
        EXPECT_EQ(view().picture, c.picture);
        EXPECT_EQ(intKey(keys::lastTag), c.lastTag);
        EXPECT_EQ(view().message, "");
        EXPECT_FALSE(played(takeSounds(), "play refrigeratorOpen.mp3"));
        if (c.setFlag) {
            EXPECT_EQ(intKey(c.setFlag), 1);
            EXPECT_TRUE(view().inventory.empty());
        } else {
            EXPECT_EQ(view().inventory, (Strings{c.selected}));
        }
        EXPECT_FALSE(raised(3012));
    }
}

TEST_F(Rooms01, ADishPutInComesOutWashed) {
    enterAt(1, 3, {}, {"p_dish1.png"});
    walk({2097, 2117, 2119, 2121});
    EXPECT_EQ(overlays(), (Strings{"d13washerDishDirt1.png"}));
    walk({2117, 2118});
    EXPECT_TRUE(raised(3012));
    wait(3.1);
    EXPECT_EQ(intKey(keys::k13dish1Wash), 1);
    EXPECT_EQ(intKey(keys::k13dish2Wash), 0);
    walk({2119});
    EXPECT_EQ(overlays(), (Strings{"d13washerDishDirt1.png", "d13washerDish1.png"}));
}

// Views built by one entry under two ids: only one of them plays the entry's sound.
TEST_F(Rooms01, SharedEntriesDifferOnlyInTheirSound) {
    struct Visit {
        Ints path;
        double wait;
        int id;
        const char* picture;
        Ints hotspots;
        bool plays;
    };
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
         {{2042, 2025}, 0, 2025, "d00box0.jpg", {2026}, false},
         {{2026}, 0, 2026, "d00box0.jpg", {2026}, true}},
        {"valve cupboard", {}, {"p_wrench.png"}, 1, 3, "play lockerOpen1.mp3",
         {{2097, 2111, 2112}, 0, 2112, "d13BulbDoorOpen0.jpg", {2114}, true},
         {{2114}, 2.1, 2113, "d13BulbDoorOpen1.jpg", {}, false}},
        {"open washer", {}, {}, 1, 3, "play refrigeratorOpen.mp3",
         {{2097, 2117, 2119}, 0, 2119, "d13washerOpen.jpg", {2121, 2117}, true},
         {{2121}, 0, 2120, "d13washerOpen.jpg", {2121, 2117}, false}},
        {"plate shelf", {{keys::k13doorRROpen, 1}, {keys::itemDish1, 1}}, {}, 1, 3, "play lockerOpen1.mp3",
         {{2123, 2139}, 0, 2139, "d13doorR_R_open.jpg", {2124, 2141}, true},
         {{2141, back}, 0, 2140, "d13doorR_R_open.jpg", {2124, 2141}, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(c.room, c.dir, c.flags, c.inventory);
        for (const Visit& visit : {c.first, c.second}) {
            SCOPED_TRACE(visit.id);
            walk(visit.path);
            wait(visit.wait);
            EXPECT_EQ(intKey(keys::lastTag), visit.id);
            EXPECT_EQ(view().picture, visit.picture);
            EXPECT_EQ(hotspotTags(), visit.hotspots);
            EXPECT_EQ(played(takeSounds(), c.sound), visit.plays);
        }
    }
}

TEST_F(Rooms01, TheMarkBehindThePlatesShowsOnceTheDishIsTaken) {
    enterAt(1, 3, {{keys::k13doorRROpen, 1}});
    walk({2123, 2139});
    tapPicture(470, 320);
    EXPECT_EQ(intKey(keys::itemDish1), 1) << "the dish lies over the mark";
    closeCloseUp();
    tapPicture(470, 320);
    EXPECT_EQ(view().picture, "d13doorR_R_mark.jpg");
}

// Every rectangle of every view with hotspots, lying items included, in laying order.
TEST_F(Rooms01, EachViewLaysItsHotspotsOverTheRectanglesOfItsTable) {
    constexpr float w = 640;  // the whole picture
    // clang-format off: a table laid out by hand
    const RectCase cases[] = {
        // room 0
        {2042, 0, 0, {}, {2042}, {{2041, 0, 0, 300, 250}, {2043, 250, 200, 470, 400}, {2025, 450, 370, 640, 550}}},
        {2025, 0, 0, {}, {2042, 2025}, {{2026, 0, 0, w, w}}},
        {2025, 0, 0, {{keys::k00tapeCut, 1}}, {2042, 2025}, {{2027, 0, 0, w, w}}},
        {2054, 0, 3, {}, {2054}, {{2044, 0, 0, w, w}}},
        {2063, 0, 3, {{keys::k01pictureUnlock, 1}}, {2058, 2059}, {{2009, 400, 150, 600, 300}}},
        // room 1: drawers and the stove
        {2064, 1, 0, {}, {2064}, {{2065, 0, 0, w, w}}},
        {2071, 1, 0, {{keys::k10LOpen, 1}}, {2064, 2071}, {{2008, 100, 200, 600, 500}}},
        {2072, 1, 0, {}, {2072}, {{2073, 200, 200, 400, 500}}},
        {2072, 1, 0, {{keys::k10ROpen, 1}}, {2072}, {{2077, 0, 0, w, w}}},
        {2077, 1, 0, {{keys::k10ROpen, 1}}, {2072, 2077}, {{2024, 0, 0, w, w}}},
        {2079, 1, 1, {}, {2079},
         {{2084, 0, 150, 640, 350}, {2082, 0, 0, 200, 300}, {2081, 400, 0, 640, 200}, {2085, 500, 200, 640, 400}}},
        {2085, 1, 1, {}, {2079, 2085}, {{2086, 0, 0, w, w}}},
        // room 1: the kitchen
        {2088, 1, 3, {}, {2088}, {{2089, 0, 0, 300, 640}, {2090, 300, 0, 640, 640}}},
        {2089, 1, 3, {}, {2088, 2089}, {{2090, 300, 0, 640, 640}, {2002, 0, 100, 300, 300}}},
        {2095, 1, 3, {{keys::k13doorLOpen, 1}}, {2088, 2095}, {{2089, 0, 0, 300, 640}, {2096, 320, 0, 640, 400}}},
        {2097, 1, 3, {}, {2097},
         {{2098, 0, 100, 200, 550}, {2106, 200, 190, 430, 550}, {2111, 200, 50, 450, 190}, {2115, 430, 190, 600, 400},
          {2117, 450, 50, 640, 190}}},
        {2104, 1, 3, {{keys::k13rangeOn, 1}}, {2097, 2104}, {{2105, 0, 200, 640, 600}}},
        {2106, 1, 3, {}, {2097, 2106}, {{2108, 0, 0, w, w}}},
        {2107, 1, 3, {{keys::d13BulbOpen, 1}}, {2097, 2106, 2107}, {{2109, 0, 0, w, w}}},
        {2108, 1, 3, {}, {2097, 2106, 2108}, {{2106, 0, 0, w, w}}},
        {2111, 1, 3, {}, {2097, 2111}, {{2112, 0, 0, w, w}}},
        {2112, 1, 3, {}, {2097, 2111, 2112}, {{2114, 0, 0, w, w}}},
        {2115, 1, 3, {}, {2097, 2115}, {{2116, 0, 0, w, w}}},
        {2117, 1, 3, {}, {2097, 2117}, {{2119, 0, 0, w, w}, {2118, 0, 300, 200, 450}}},
        {2119, 1, 3, {}, {2097, 2117, 2119}, {{2121, 0, 200, 640, 640}, {2117, 0, 0, 640, 200}}},
        {2123, 1, 3, {}, {2123}, {{2124, 0, 0, 300, 640}, {2132, 300, 0, 640, 640}}},
        {2131, 1, 3, {{keys::k13doorRLOpen, 1}}, {2123, 2131}, {{2132, 300, 0, 640, 640}, {2019, 0, 0, 320, 640}}},
        {2139, 1, 3, {{keys::k13doorRROpen, 1}}, {2123, 2139},
         {{2124, 0, 0, 300, 640}, {2141, 300, 0, 640, 640}, {2003, 300, 0, 640, 640}}},
    };
    // clang-format on
    for (const RectCase& c : cases) expectHotspotRects(c);
}

// No spot leads to the switch once the stove burns; the view itself still shows it on.
TEST_F(Rooms01, TheLitStoveShowsItsSwitchOnAndTakesNoMoreTaps) {
    enterAt(1, 1, {{keys::k11StoveOn, 1}});
    game().makeDetailView(2085);
    EXPECT_EQ(view().picture, "d11stoveSwitch.jpg");
    EXPECT_EQ(overlays(), (Strings{"d11stoveSwitchOn.png"}));
    EXPECT_TRUE(view().hotspots.empty());
}

// Every message the views of these rooms show, in both languages, byte for byte.
TEST_F(Rooms01, TheViewsSpeakBothLanguages) {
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
        {"thermometer", {}, {}, {2079, 2082}, 0, "ガリレオ温度計のようだ", "It looks like a Galilean thermometer."},
        {"cooker", {}, {}, {2097, 2098}, 0, "電磁調理器だ。", "It is an electromagnetic cooker."},
        {"cooker on", {{keys::k13rangeOn, 1}}, {}, {2097, 2104}, 0, "電磁調理器がOnになった",
         " The electromagnetic cooker turned on"},
        {"dry sink", {}, {}, {2097, 2106, 2108}, 0, "水が出ない", "Water does not come out."},
        {"valve shut", {}, {}, {2097, 2111, 2112, 2114}, 0, "バルブが閉まっている。", "Valve is closed."},
        {"cup with powder", {{keys::k13cocoaSet, 1}}, {}, {2097, 2115}, 0, "ココアの粉の入ったカップだ", "a cup with cocoa powder."},
        {"cup of cocoa", {{keys::k13cocoaSet, 2}}, {}, {2097, 2115}, 0, "ココアだ", "a cup of coca."},
        {"powder in", {}, {"p_cocoaCan.png"}, {2097, 2115, 2116}, 0.6, "ココアを入れた", "put cocoa powder."},
        {"hot water in", {{keys::k13cocoaSet, 1}}, {"p_pot3.png"}, {2097, 2115, 2116}, 0.6, "お湯を注いだ", "poured hot water.."},
        {"washer", {}, {}, {2097, 2117, 2119}, 0, "食洗機のようだ。", "It looks like a dishwasher."},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const loom::Language language : {loom::Language::japanese, loom::Language::english}) {
            const bool japanese = language == loom::Language::japanese;
            SCOPED_TRACE(testing::Message() << c.what << (japanese ? " in Japanese" : " in English"));
            useLanguage(language);
            enterAt(1, c.path.front() == 2079 ? 1 : 3, c.flags, c.inventory);
            walk(c.path);
            wait(c.wait);
            EXPECT_EQ(view().message, japanese ? c.jp : c.en);
        }
    }
}

}  // namespace
