// The detail views of the upper house, played by taps: where each spot leads in each state
// of the house, the lock panels, the items lying about, the item uses at their places, the
// study door's return, the drone's marker, the parts on the exit door, the drawer's battery,
// the side table that is entered under two ids, and the ways on between rooms.
#include <algorithm>
#include <span>
#include <utility>

#include "LockRows.h"
#include "RoomTestHelpers.h"
#include "SpotRects.h"

namespace {

class Rooms26 : public RoomTest {
protected:
    bool markerShown() { return static_cast<bool>(layerChild(blinkMarkerName)); }
    // The inventory slot that holds the item with this picture.
    int slotOf(const std::string& picture) {
        const Strings carried = view().inventory;
        return static_cast<int>(std::find(carried.begin(), carried.end(), picture) - carried.begin());
    }
    static std::string partPicture(int part) { return "p_parts" + std::to_string(part) + ".png"; }
};

TEST_F(Rooms26, EachSpotLeadsWhereTheStateOfTheHouseSays) {
    const Flags chainOff{{keys::k31ChainUnlock, 1}};
    const Flags counterOpen{{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}, {keys::k31RUnlock, 1}};
    // clang-format off: a table laid out by hand
    const SpotCase cases[] = {
        // room 3
        {"chain", 3, 1, {}, {2144}, "d31chain0.jpg", {2145}, nullptr},
        {"counter", 3, 1, chainOff, {2148}, "d31counter.jpg", {2149, 2150, 2165}, nullptr},
        {"picture", 3, 1, chainOff, {2148, 2149}, "d31picture.jpg", {}, nullptr},
        {"flower pot", 3, 1, chainOff, {2148, 2165}, "d31flower0.jpg", {2165}, nullptr},
        {"bloomed flower", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31Flowered, 1}}, {2148, 2165}, "d31flower1.jpg", {2165}, nullptr},
        {"counter doors shut", 3, 1, chainOff, {2148, 2150}, "d31counterDoor.jpg", {2151, 2159}, nullptr},
        {"counter doors unlocked", 3, 1, counterOpen, {2148, 2150}, "d31counterDoor.jpg", {2158, 2164}, nullptr},
        {"left cupboard", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {2148, 2150, 2158}, "d31DoorL_open.jpg",
         {2159, 2022}, "play lockerOpen1.mp3"},
        {"left cupboard, right open too", 3, 1, counterOpen, {2148, 2150, 2158}, "d31DoorL_open.jpg", {2164, 2022}, nullptr},
        {"right cupboard, left open too", 3, 1, counterOpen, {2148, 2150, 2164}, "d31DoorR_open.jpg", {2158, 2001},
         "play lockerOpen1.mp3"},
        {"right cupboard", 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {2148, 2150, 2164}, "d31DoorR_open.jpg",
         {2151, 2001}, nullptr},
        {"ceiling light", 3, 2, {}, {2169}, "d32light.jpg", {}, nullptr},
        {"exit door", 3, 2, {}, {2171}, "d32doorUp0.jpg", {2172, 2183}, nullptr},
        {"exit door powered", 3, 2, {{keys::k32PartsCorrect, 1}}, {2171}, "d32doorUp1.jpg", {2172}, nullptr},
        // room 5
        {"drawers", 5, 3, {}, {2193}, "d51drawer0.jpg", {2194, 2204}, nullptr},
        {"drawers powered and unlocked", 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {2193}, "d51drawer1.jpg",
         {2198, 2204}, nullptr},
        {"battery cover", 5, 3, {}, {2193, 2194}, "d51drawerBtn0.jpg", {2200}, nullptr},
        {"battery box", 5, 3, {}, {2193, 2194, 2200}, "d51drawerBtnBattery0.jpg", {2201}, nullptr},
        {"battery box open", 5, 3, {}, {2193, 2194, 2200, 2201}, "d51drawerBtnBattery02.jpg", {2202}, "play openSmallCover.mp3"},
        {"top drawer", 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {2193, 2198}, "d51drawer1open.jpg", {2006},
         "play DrawerOpen2.mp3"},
        {"bottom drawer", 5, 3, {}, {2193, 2204}, "d51drawer3open.jpg", {2194, 2005}, "play DrawerOpen2.mp3"},
        {"bottom drawer, top unlocked", 5, 3, {{keys::k51drwrUnlock, 1}}, {2193, 2204}, "d51drawer3open.jpg", {2198, 2005}, nullptr},
        // room 6
        {"side table", 6, 3, {}, {2205}, "d61side.jpg", {2206}, nullptr},
        {"side table open", 6, 3, {}, {2205, 2206}, "d61sideOpen.jpg", {2208}, "play openSmallCover.mp3"},
        {"side table unlocked", 6, 3, {{keys::k61SideUnlock, 1}}, {2205, 2206}, "d61sideOpen.jpg", {2214}, nullptr},
        {"side drawer", 6, 3, {{keys::k61SideUnlock, 1}}, {2205, 2206, 2214}, "d61sideBtnOpen.jpg", {2018}, "play Mechanical.mp3"},
        {"wall", 6, 3, {}, {2215}, "d61wall.jpg", {2216, 2243, 2244, 2245, 2272}, nullptr},
        {"wine", 6, 3, {}, {2215, 2243}, "d61wine.jpg", {}, nullptr},
        {"fireplace", 6, 3, {}, {2215, 2244}, "d61fire.jpg", {2012}, nullptr},
        {"wood", 6, 3, {}, {2215, 2272}, "d61wood.jpg", {}, nullptr},
        {"left doors", 6, 3, {}, {2215, 2216}, "d61doorL.jpg", {2217, 2232}, nullptr},
        {"left doors unlocked", 6, 3, {{keys::k61LUnlock, 1}, {keys::k61LDUnlock, 1}}, {2215, 2216}, "d61doorL.jpg", {2227, 2242}, nullptr},
        {"left cupboard", 6, 3, {{keys::k61LUnlock, 1}}, {2215, 2216, 2227}, "d61doorL_open.jpg", {2228, 2229, 2232, 2017},
         "play lockerOpen1.mp3"},
        {"left cupboard, part taken", 6, 3, {{keys::k61LUnlock, 1}, {keys::k61LDUnlock, 1}, {keys::itemParts3, 1}},
         {2215, 2216, 2227}, "d61doorL_open.jpg", {2228, 2229, 2242}, nullptr},
        {"mark", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {2215, 2216, 2227, 2228}, "d61doorL_mark.jpg", {}, nullptr},
        {"box", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {2215, 2216, 2227, 2229}, "d61doorL_box.jpg", {2230}, nullptr},
        {"box unlocked", 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}, {keys::k61LBoxUnlock, 1}}, {2215, 2216, 2227, 2229},
         "d61doorL_box.jpg", {2231}, nullptr},
        {"left bottom cupboard", 6, 3, {{keys::k61LDUnlock, 1}}, {2215, 2216, 2242}, "d61doorLD_open.jpg", {2217, 2007},
         "play lockerOpen1.mp3"},
        {"left bottom cupboard, top unlocked", 6, 3, {{keys::k61LDUnlock, 1}, {keys::k61LUnlock, 1}}, {2215, 2216, 2242},
         "d61doorLD_open.jpg", {2227, 2007}, nullptr},
        {"right doors", 6, 3, {}, {2215, 2245}, "d61doorR.jpg", {2246, 2262}, nullptr},
        {"right doors unlocked", 6, 3, {{keys::k61RUnlock, 1}, {keys::k61RDUnlock, 1}}, {2215, 2245}, "d61doorR.jpg", {2260, 2271}, nullptr},
        {"right cupboard", 6, 3, {{keys::k61RUnlock, 1}}, {2215, 2245, 2260}, "d61doorR_open.jpg", {2261, 2262, 2015},
         "play lockerOpen1.mp3"},
        {"right mark", 6, 3, {{keys::k61RUnlock, 1}}, {2215, 2245, 2260, 2261}, "d61doorR_mark.jpg", {}, nullptr},
        {"right bottom cupboard", 6, 3, {{keys::k61RDUnlock, 1}}, {2215, 2245, 2271}, "d61doorRD_open.jpg", {2246, 2004},
         "play lockerOpen1.mp3"},
        {"right bottom cupboard, both open", 6, 3, {{keys::k61RDUnlock, 1}, {keys::k61RUnlock, 1}}, {2215, 2245, 2271},
         "d61doorRD_open.jpg", {2260, 2004}, nullptr},
        {"chair", 6, 3, {}, {2273}, "d61chair.jpg", {2275, 2274}, nullptr},
        {"chair moved", 6, 3, {}, {2273, 2274}, "d61chairMove.jpg", {2275, 2016}, "play moveTable01.mp3"},
        {"fruits", 6, 3, {}, {2273, 2274, 2275}, "d61fruits.jpg", {}, nullptr},
    };
    // clang-format on
    for (const SpotCase& c : cases) expectSpotLeadsThere(c);
}

TEST_F(Rooms26, LockPanelsOpenFromTheirViews) {
    const PanelCase cases[] = {
        {3, 1, {{keys::k31ChainUnlock, 1}}, {2148, 2150, 2151}, "d31btnL.jpg"},
        {3, 1, {{keys::k31ChainUnlock, 1}}, {2148, 2150, 2159}, "d31btnR.jpg"},
        {3, 2, {{keys::k32PartsCorrect, 1}}, {2171, 2172}, "d32doorBtn1.jpg"},
        {3, 2, {}, {2171, 2183}, "d32doorParts0.jpg"},
        {5, 3, {{keys::k51btnSet, 1}}, {2193, 2194}, "d51drawerBtn1.jpg"},
        {6, 3, {}, {2205, 2206, 2208}, "d61sideBtn.jpg"},
        {6, 3, {}, {2215, 2216, 2217}, "d61doorL_Btn.jpg"},
        {6, 3, {}, {2215, 2216, 2232}, "d61doorLD_btn.jpg"},
        {6, 3, {}, {2215, 2245, 2246}, "d61doorR_btn.jpg"},
        {6, 3, {}, {2215, 2245, 2262}, "d61doorRD_btn.jpg"},
    };
    for (const PanelCase& c : cases) expectPanelOpens(c);
}

TEST_F(Rooms26, TheKeypadIsDeadUntilThePartsSitRight) {
    enterAt(3, 2);
    walk({2171, 2172});
    EXPECT_EQ(view().picture, "d32doorBtn0.jpg");
    EXPECT_TRUE(view().hotspots.empty());
}

TEST_F(Rooms26, ItemsLieUntilPickedUpAndAreGoneAfterwards) {
    const LyingItemCase cases[] = {
        {keys::itemWater, 2022, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {2148, 2150, 2158}},
        {keys::itemBattery, 2001, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {2148, 2150, 2164}},
        {keys::itemKeyBed, 2006, 5, 3, {{keys::k51drwrUnlock, 1}}, {2193, 2198}},
        {keys::itemDrone, 2005, 5, 3, {}, {2193, 2204}},
        {keys::itemParts4, 2018, 6, 3, {{keys::k61SideUnlock, 1}}, {2205, 2206, 2214}},
        {keys::itemParts3, 2017, 6, 3, {{keys::k61LUnlock, 1}}, {2215, 2216, 2227}},
        {keys::itemKeyBox, 2007, 6, 3, {{keys::k61LDUnlock, 1}}, {2215, 2216, 2242}},
        {keys::itemMemo1, 2012, 6, 3, {}, {2215, 2244}},
        {keys::itemParts1, 2015, 6, 3, {{keys::k61RUnlock, 1}}, {2215, 2245, 2260}},
        {keys::itemDish2, 2004, 6, 3, {{keys::k61RDUnlock, 1}}, {2215, 2245, 2271}},
        {keys::itemParts2, 2016, 6, 3, {}, {2273, 2274}},
    };
    for (const LyingItemCase& c : cases) expectItemLiesUntilPickedUp(c);
}

// Each place takes one item; anything else leaves the inventory and the flag alone.
TEST_F(Rooms26, ItemsAreUsedWhereTheyBelongAndRefusedWithAnythingElse) {
    struct Case {
        const char* what;
        int room, dir;
        Flags flags;
        Ints path;  // ends where the item is used
        const char* item;
        const char* flag;
        int event;
        const char* refusal;         // sound of a refusal, or nullptr
        const char* refusedPicture;  // shown after a refusal
        int refusedLastTag;
    };
    const Flags boxReached{{keys::k61LUnlock, 1}, {keys::itemParts3, 1}};
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"chain", 3, 1, {}, {2144, 2145}, "p_keyStairs.png", keys::k31ChainUnlock, 3014, "play chain.mp3", "d31chain0.jpg", 2145},
        {"flower", 3, 1, {{keys::k31ChainUnlock, 1}}, {2148, 2165}, "p_water2.png", keys::k31Flowered, 3016, nullptr,
         "d31flower0.jpg", 2165},
        {"study door", 5, 0, {}, {2190}, "p_keyBed.png", keys::k50doorUnlock, 3019, "play dontOpen04.mp3", "50.jpg", 2190},
        {"drone spot", 5, 3, {}, {2191, 2192}, "p_drone5.png", keys::k51droneFly, 3021, nullptr, "d51drone11.jpg", 2192},
        {"battery box", 5, 3, {}, {2193, 2194, 2200, 2201, 2202}, "p_lithiumBattery.png", keys::k51btnSet, 3022, nullptr,
         "d51drawerBtn0.jpg", 2194},
        {"box", 6, 3, boxReached, {2215, 2216, 2227, 2229, 2230}, "p_keyBox.png", keys::k61LBoxUnlock, 3023, "play dontOpen03.mp3",
         "d61doorL_box.jpg", 2230},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(c.room, c.dir, c.flags, {"p_knife.png"});
        walk(c.path);
        EXPECT_EQ(intKey(c.flag), 0);
        EXPECT_FALSE(raised(c.event));
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
        EXPECT_EQ(view().picture, c.refusedPicture);
        EXPECT_EQ(intKey(keys::lastTag), c.refusedLastTag);
        const Strings sounds = takeSounds();
        if (c.refusal) {
            EXPECT_TRUE(played(sounds, c.refusal));
        }
        EXPECT_EQ(intKey(keys::noTouch), 0);

        enterAt(c.room, c.dir, c.flags, {"p_knife.png", c.item});
        tapSlot(1);
        walk(c.path);
        EXPECT_EQ(intKey(c.flag), 1);
        EXPECT_TRUE(raised(c.event));
        EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
        EXPECT_EQ(intKey(keys::noTouch), 1);
        if (c.refusal) {
            EXPECT_FALSE(played(takeSounds(), c.refusal));
        }
    }
}

TEST_F(Rooms26, TheLockedStudyDoorTurnsThePlayerBackAfterHalfASecond) {
    enterAt(5, 0);
    tapHotspot(2190);
    EXPECT_EQ(game().viewKind, 2);
    EXPECT_FALSE(view().leftVisible);
    wait(0.5);
    EXPECT_EQ(game().viewKind, 0);
    EXPECT_EQ(view().picture, "50.jpg");
    EXPECT_TRUE(view().leftVisible);
    EXPECT_EQ(hotspotTags(), (Ints{2190}));
}

TEST_F(Rooms26, OpenDoorsAndStairsAreWaysOn) {
    struct Case {
        int room, dir;
        Flags flags;
        int tag;
        double walk;  // until the new room shows
        int toRoom, toDir;
    };
    const Case cases[] = {
        {2, 2, {}, 2142, 0.3, 3, 1},
        {2, 2, {}, 2143, 0.3, 3, 2},
        {3, 1, {{keys::k31ChainUnlock, 1}}, 2168, 0.9, 4, 0},
        {4, 0, {}, 2189, 0.3, 5, 0},
        {5, 0, {{keys::k50doorUnlock, 1}}, 2190, 0.3, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        enterAt(c.room, c.dir, c.flags);
        tapHotspot(c.tag);
        wait(c.walk);
        EXPECT_EQ(game().roomIndex, c.toRoom);
        EXPECT_EQ(game().dirIndex, c.toDir);
        EXPECT_EQ(game().viewKind, 0);
        EXPECT_EQ(intKey(keys::lastRroomID), c.toRoom);
        EXPECT_EQ(intKey(keys::noTouch), 0);
        EXPECT_FALSE(played(takeSounds(), "play dontOpen04.mp3"));
    }
}

TEST_F(Rooms26, LeavingTheHallTakesTheBatteryMarkerAlong) {
    for (const int exit : {2142, 2143}) {
        SCOPED_TRACE(exit);
        enterAt(2, 2, {{keys::k51droneFly, 1}});
        ASSERT_TRUE(markerShown());
        tapHotspot(exit);
        EXPECT_FALSE(markerShown());
    }
}

TEST_F(Rooms26, TheDroneSpotBlinksOnlyUntilTheDroneHasFlown) {
    for (const int flown : {0, 1}) {
        SCOPED_TRACE(flown);
        enterAt(5, 3, {{keys::k51droneFly, flown}});
        tapHotspot(2191);
        EXPECT_EQ(view().picture, "d51drone11.jpg");
        EXPECT_EQ(hotspotTags(), (Ints{2192}));
        EXPECT_EQ(raised(3020), flown == 0);
        EXPECT_EQ(markerShown(), flown == 0);
        EXPECT_EQ(intKey(keys::noTouch), 0);
    }
}

TEST_F(Rooms26, TheDroneFlightTakesTheSpotsMarkerAlong) {
    enterAt(5, 3, {}, {"p_drone5.png"});
    walk({2191});
    ASSERT_TRUE(markerShown());
    EXPECT_FALSE(raised(3021)) << "looking at the spot uses nothing";
    walk({2192});
    EXPECT_EQ(intKey(keys::k51droneFly), 1);
    EXPECT_TRUE(raised(3021));
    wait(5.2);
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(intKey(keys::noTouch), 0);
    walk({back, 2191});
    EXPECT_FALSE(markerShown());
    EXPECT_EQ(std::count(game().raisedEvents.begin(), game().raisedEvents.end(), 3020), 1);
}

TEST_F(Rooms26, ThePartsShowOnTheExitDoorAndPowerItOncePlacedRight) {
    enterAt(3, 2, {}, {"p_parts1.png", "p_parts2.png", "p_parts3.png", "p_parts4.png"});
    const std::span<const int> answer = locks::answerOf(locks::partsPanel);
    ASSERT_EQ(answer.size(), 4u);

    walk({2171, 2183});
    // The first part goes in, and the door shows it in its slot.
    tapSlot(slotOf(partPicture(answer[0])));
    walk({2184, back});
    EXPECT_EQ(view().picture, "d32doorUp0.jpg");
    EXPECT_EQ(overlays(), (Strings{"d32dor0" + std::to_string(answer[0]) + ".png", "d32dor10.png", "d32dor20.png", "d32dor30.png"}));

    walk({2183});
    for (std::size_t slot = 1; slot < answer.size(); ++slot) {
        tapSlot(slotOf(partPicture(answer[slot])));
        tapHotspot(2184 + static_cast<int>(slot));
    }
    EXPECT_TRUE(raised(3017));
    EXPECT_TRUE(view().inventory.empty());
    wait(1.6);
    EXPECT_EQ(view().picture, "d32doorUp1.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2172}));
    Strings placed;
    for (std::size_t slot = 0; slot < answer.size(); ++slot)
        placed.push_back("d32dor" + std::to_string(slot) + std::to_string(answer[slot]) + ".png");
    EXPECT_EQ(overlays(), placed);

    walk({2172});
    EXPECT_EQ(view().picture, "d32doorBtn1.jpg");
    EXPECT_FALSE(view().hotspots.empty());
}

TEST_F(Rooms26, TheDrawerButtonsWakeOnceTheBatteryIsIn) {
    enterAt(5, 3, {}, {"p_lithiumBattery.png"});
    walk({2193, 2194, 2200, 2201, 2202});
    EXPECT_EQ(intKey(keys::k51btnSet), 1);
    EXPECT_TRUE(raised(3022));
    wait(2.0);
    EXPECT_EQ(view().picture, "d51drawerBtn1.jpg");
    EXPECT_EQ(intKey(keys::lastTag), 2194);
    ASSERT_FALSE(view().hotspots.empty());
    for (const DriverHotspot& hotspot : view().hotspots) EXPECT_EQ(hotspot.kind, hotspot_kind::lock);
    walk({back});
    EXPECT_EQ(view().picture, "d51drawer1.jpg");
}

TEST_F(Rooms26, ANewLookAtTheDrawersOrTheSideTableStartsItsSequenceAfresh) {
    struct Case {
        int room, dir;
        Flags flags;
        Ints path;     // to the panel
        Ints presses;  // on the panel
        int lock;
        int parent;  // where back from the panel leads
    };
    const Case cases[] = {
        {5, 3, {{keys::k51btnSet, 1}}, {2193, 2194}, {2195, 2196}, 2194, 2193},
        {6, 3, {}, {2205, 2206, 2208}, {2209, 2212}, 2208, 2207},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        enterAt(c.room, c.dir, c.flags);
        walk(c.path);
        walk(c.presses);
        EXPECT_EQ(game().lockState(c.lock).presses, 2);
        walk({back});
        EXPECT_EQ(intKey(keys::lastTag), c.parent);
        EXPECT_EQ(game().lockState(c.lock).presses, 0);
        EXPECT_EQ(game().lockState(c.lock).digits, 0);
    }
}

// The side table is built by one entry under two ids: only the way in plays its sound.
TEST_F(Rooms26, TheSideTableOpensWithASoundOnlyOnTheWayIn) {
    struct Visit {
        Ints path;
        int id;
        Ints hotspots;
        bool plays;
    };
    struct Case {
        const char* what;
        Flags flags;
        Visit in, backAgain;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {"locked", {}, {{2205, 2206}, 2206, {2208}, true}, {{2208, back}, 2207, {2208}, false}},
        {"unlocked", {{keys::k61SideUnlock, 1}, {keys::itemParts4, 1}}, {{2205, 2206}, 2206, {2214}, true},
         {{2214, back}, 2207, {2214}, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterAt(6, 3, c.flags);
        for (const Visit& visit : {c.in, c.backAgain}) {
            SCOPED_TRACE(visit.id);
            walk(visit.path);
            EXPECT_EQ(intKey(keys::lastTag), visit.id);
            EXPECT_EQ(view().picture, "d61sideOpen.jpg");
            EXPECT_EQ(hotspotTags(), visit.hotspots);
            EXPECT_EQ(played(takeSounds(), "play openSmallCover.mp3"), visit.plays);
        }
    }
}

TEST_F(Rooms26, TheBoxKeyOpensTheBoxAndItsLampsLightAtEveryLook) {
    enterAt(6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {"p_keyBox.png"});
    walk({2215, 2216, 2227, 2229, 2230});
    EXPECT_TRUE(raised(3023));
    wait(5.5);
    EXPECT_EQ(game().raisedEvents, (Ints{3023, 3024}));
    EXPECT_EQ(view().picture, "d61doorL_boxOpen.jpg");
    EXPECT_EQ(intKey(keys::noTouch), 0);

    walk({back});
    EXPECT_EQ(view().picture, "d61doorL_box.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2231}));
    walk({2231});
    EXPECT_EQ(game().raisedEvents, (Ints{3023, 3024, 3024}));
}

TEST_F(Rooms26, TheFlowerPotLooksAtTheSelectionAtEveryTap) {
    enterAt(3, 1, {{keys::k31ChainUnlock, 1}}, {"p_knife.png", "p_water2.png"});
    walk({2148, 2165});
    EXPECT_EQ(intKey(keys::k31Flowered), 0);
    tapSlot(1);
    walk({2165});
    EXPECT_EQ(intKey(keys::k31Flowered), 1);
    EXPECT_TRUE(raised(3016));
    EXPECT_EQ(view().inventory, (Strings{"p_knife.png"}));
    wait(3.1);
    walk({back, 2165});
    EXPECT_EQ(view().picture, "d31flower1.jpg");
}

TEST_F(Rooms26, TheAtticWindowDriftsItsCloudsAtEveryOpening) {
    enterAt(4, 0);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        walk({2188});
        EXPECT_EQ(view().picture, "d40window.jpg");
        EXPECT_EQ(std::count(game().raisedEvents.begin(), game().raisedEvents.end(), 3018), opening);
        EXPECT_EQ(intKey(keys::noTouch), 0);
        EXPECT_TRUE(contains(overlays(), "d40window.png"));
        walk({back});
    }
}

// Every rectangle of every view with hotspots, lying items included, in laying order.
TEST_F(Rooms26, EachViewLaysItsHotspotsOverTheRectanglesOfItsTable) {
    constexpr float w = 640;  // the whole picture
    const Flags chainOff{{keys::k31ChainUnlock, 1}};
    // clang-format off: a table laid out by hand
    const RectCase cases[] = {
        // room 3
        {2144, 3, 1, {}, {2144}, {{2145, 0, 0, w, w}}},
        {2148, 3, 1, chainOff, {2148}, {{2149, 250, 400, 520, 640}, {2150, 0, 0, 500, 350}, {2165, 500, 250, 640, 450}}},
        {2150, 3, 1, chainOff, {2148, 2150}, {{2151, 0, 0, 320, 640}, {2159, 320, 0, 640, 640}}},
        {2158, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31LUnlock, 1}}, {2148, 2150, 2158},
         {{2159, 320, 0, 640, 640}, {2022, 0, 0, 320, 640}}},
        {2164, 3, 1, {{keys::k31ChainUnlock, 1}, {keys::k31RUnlock, 1}}, {2148, 2150, 2164},
         {{2151, 0, 0, 320, 640}, {2001, 300, 0, 640, 640}}},
        {2165, 3, 1, chainOff, {2148, 2165}, {{2165, 0, 0, w, w}}},
        {2171, 3, 2, {}, {2171}, {{2172, 0, 270, 640, 640}, {2183, 0, 0, 640, 270}}},
        // room 5
        {2191, 5, 3, {}, {2191}, {{2192, 0, 0, w, w}}},
        {2193, 5, 3, {}, {2193}, {{2194, 0, 350, 640, 640}, {2204, 0, 0, 640, 350}}},
        {2194, 5, 3, {}, {2193, 2194}, {{2200, 0, 0, 320, 350}}},
        {2198, 5, 3, {{keys::k51btnSet, 1}, {keys::k51drwrUnlock, 1}}, {2193, 2198}, {{2006, 200, 400, 400, 600}}},
        {2200, 5, 3, {}, {2193, 2194, 2200}, {{2201, 0, 0, w, w}}},
        {2201, 5, 3, {}, {2193, 2194, 2200, 2201}, {{2202, 0, 0, w, w}}},
        {2204, 5, 3, {}, {2193, 2204}, {{2194, 0, 350, 640, 640}, {2005, 100, 100, 500, 300}}},
        // room 6
        {2205, 6, 3, {}, {2205}, {{2206, 0, 0, 400, 500}}},
        {2206, 6, 3, {}, {2205, 2206}, {{2208, 0, 0, 400, 500}}},
        {2214, 6, 3, {{keys::k61SideUnlock, 1}}, {2205, 2206, 2214}, {{2018, 0, 0, w, w}}},
        {2215, 6, 3, {}, {2215},
         {{2216, 0, 300, 200, 640}, {2243, 0, 0, 200, 300}, {2244, 200, 0, 430, 350}, {2245, 430, 300, 640, 640},
          {2272, 430, 0, 640, 300}}},
        {2216, 6, 3, {}, {2215, 2216}, {{2217, 0, 200, 640, 640}, {2232, 0, 0, 640, 200}}},
        {2227, 6, 3, {{keys::k61LUnlock, 1}}, {2215, 2216, 2227},
         {{2228, 0, 300, 640, 640}, {2229, 0, 200, 640, 320}, {2232, 0, 0, 640, 200}, {2017, 0, 200, 640, 640}}},
        {2229, 6, 3, {{keys::k61LUnlock, 1}, {keys::itemParts3, 1}}, {2215, 2216, 2227, 2229}, {{2230, 0, 0, w, w}}},
        {2242, 6, 3, {{keys::k61LDUnlock, 1}}, {2215, 2216, 2242}, {{2217, 0, 200, 640, 640}, {2007, 0, 0, 640, 200}}},
        {2244, 6, 3, {}, {2215, 2244}, {{2012, 0, 0, w, w}}},
        {2245, 6, 3, {}, {2215, 2245}, {{2246, 0, 200, 640, 640}, {2262, 0, 0, 640, 200}}},
        {2260, 6, 3, {{keys::k61RUnlock, 1}}, {2215, 2245, 2260},
         {{2261, 200, 150, 550, 600}, {2262, 0, 0, 640, 200}, {2015, 200, 200, 500, 300}}},
        {2271, 6, 3, {{keys::k61RDUnlock, 1}}, {2215, 2245, 2271}, {{2246, 0, 200, 640, 640}, {2004, 0, 0, 640, 200}}},
        {2273, 6, 3, {}, {2273}, {{2275, 0, 300, 230, 640}, {2274, 230, 0, 640, 640}}},
        {2274, 6, 3, {}, {2273, 2274}, {{2275, 0, 300, 230, 640}, {2016, 230, 150, 600, 300}}},
    };
    // clang-format on
    for (const RectCase& c : cases) expectHotspotRects(c);
}

}  // namespace
