// The detail view engine: its common first steps, item checks at build time, action ids,
// delayed continuations, and the soundness of the assembled catalogue.
#include "GameHarness.h"
#include "TestLists.h"
// The catalogue's own header, for its self-check; it is internal to the game library.
#include "DetailCatalogue.h"

namespace {

class DetailEngineTest : public GameHarness {
protected:
    void enterRoom(int room, int dir, const std::vector<std::string>& inventory = {}) {
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        seedInventory(inventory);
        skipHowTo();
        enterGame();
    }
    void expectDetailButtons() {
        EXPECT_FALSE(view().leftVisible);
        EXPECT_FALSE(view().rightVisible);
        EXPECT_TRUE(view().backVisible);
        EXPECT_EQ(game().viewKind, 2);
    }
};

TEST_F(DetailEngineTest, ContentIdsAreUniqueAndItemsLieUnderTheirPickUpTags) {
    EXPECT_TRUE((detail_views::catalogueProblems()).empty());
}

// The house has exactly these detail ids, views and action ids alike; every other number of
// the id space does only the common first steps.
TEST_F(DetailEngineTest, TheCatalogueHoldsEveryDetailIdOfTheHouseAndNoOther) {
    const Ints rooms01{2025, 2026, 2027, 2028, 2029, 2041, 2042, 2043, 2044, 2054, 2058, 2063, 2064, 2065, 2071,
                       2072, 2073, 2077, 2078, 2079, 2080, 2081, 2082, 2084, 2085, 2086, 2087, 2088, 2089, 2090,
                       2095, 2096, 2097, 2098, 2104, 2105, 2106, 2107, 2108, 2109, 2111, 2112, 2113, 2114, 2115,
                       2116, 2117, 2118, 2119, 2120, 2121, 2122, 2123, 2124, 2131, 2132, 2139, 2140, 2141};
    const Ints rooms26{2142, 2143, 2144, 2145, 2148, 2149, 2150, 2151, 2158, 2159, 2164, 2165, 2168, 2169,
                       2171, 2172, 2183, 2188, 2189, 2190, 2191, 2192, 2193, 2194, 2198, 2200, 2201, 2202,
                       2204, 2205, 2206, 2207, 2208, 2214, 2215, 2216, 2217, 2227, 2228, 2229, 2230, 2231,
                       2232, 2242, 2243, 2244, 2245, 2246, 2260, 2261, 2262, 2271, 2272, 2273, 2274, 2275};
    ASSERT_EQ(rooms01.size() + rooms26.size(), 115u);
    for (int id = 2001; id <= 2275; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(detail_views::hasContent(id), contains(rooms01, id) || contains(rooms26, id));
    }
}

TEST_F(DetailEngineTest, OpeningTheBoxWithTheKnifeSelectedCutsTheTapeAtOnce) {
    enterRoom(0, 0, {"p_knife.png"});
    tapSlot(0);
    tapHotspot(2042);
    EXPECT_EQ(view().picture, "d00table.jpg");
    const int taps = intKey(keys::touchCnt);

    tapHotspot(2025);
    EXPECT_EQ(intKey(keys::lastTag), 2025);
    EXPECT_EQ(intKey(keys::touchCnt), taps + 1);
    EXPECT_EQ(view().picture, "d00box0.jpg");
    EXPECT_TRUE(contains(game().raisedEvents, 3002));
    EXPECT_TRUE((view().inventory).empty());
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    expectDetailButtons();

    wait(1.0);  // the event cuts the tape and rebuilds the box, which now opens
    EXPECT_EQ(view().picture, "d00box1.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2027}));
    EXPECT_EQ(view().message, "cut the tape.");
}

TEST_F(DetailEngineTest, TheTapedBoxRefusesWithoutTheKnife) {
    enterRoom(0, 0, {"p_pot.png"});
    tapSlot(0);  // the wrong item
    tapHotspot(2042);
    tapHotspot(2025);
    EXPECT_TRUE((game().raisedEvents).empty());
    EXPECT_EQ(hotspotTags(), (Ints{2026}));
    takeSounds();

    tapHotspot(2026);
    EXPECT_EQ(intKey(keys::lastTag), 2026);
    EXPECT_TRUE(played(takeSounds(), "play dontOpen03.mp3"));
    EXPECT_EQ(view().inventory, (Strings{"p_pot.png"}));

    tapButton(backTag);
    EXPECT_EQ(view().picture, "d00table.jpg");
}

TEST_F(DetailEngineTest, AnActionIdWithoutItsItemKeepsTheViewAndBecomesTheLastTag) {
    enterRoom(1, 3);
    game().makeDetailView(2115);
    game().makeText("残り", "left over");
    tapHotspot(2116);
    EXPECT_EQ(intKey(keys::lastTag), 2116);
    EXPECT_EQ(view().picture, "d13cup0.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2116}));
    EXPECT_EQ(view().message, "");
    expectDetailButtons();

    tapButton(backTag);  // 2116 has no parent view
    EXPECT_EQ(view().picture, "13.jpg");
}

TEST_F(DetailEngineTest, AnIdWithoutContentDoesOnlyTheCommonSteps) {
    enterRoom(0, 0);
    tapHotspot(2042);
    game().makeText("残り", "left over");
    game().makeDetailView(2030);  // a lock input tag, never a view
    EXPECT_EQ(view().picture, "d00table.jpg");
    EXPECT_EQ(hotspotTags(), (Ints{2041, 2043, 2025}));
    EXPECT_EQ(intKey(keys::lastTag), 2030);
    EXPECT_EQ(view().message, "");
    expectDetailButtons();
}

TEST_F(DetailEngineTest, TapsAreDroppedUncountedWhileAnEventRuns) {
    enterRoom(0, 0);
    tapHotspot(2042);
    const int taps = intKey(keys::touchCnt);
    seed(keys::noTouch, 1);
    tapHotspot(2025);
    EXPECT_EQ(view().picture, "d00table.jpg");
    EXPECT_EQ(intKey(keys::touchCnt), taps);
    EXPECT_EQ(intKey(keys::lastTag), 2042);
}

TEST_F(DetailEngineTest, TakingTheFallenBatteryRemovesItsBlinkingMarker) {
    seed(keys::k51droneFly, 1);
    enterRoom(2, 2);
    ASSERT_TRUE(layerChild(blinkMarkerName));
    tapHotspot(2011);
    EXPECT_FALSE(layerChild(blinkMarkerName));
    EXPECT_EQ(view().inventory, (Strings{"p_lithiumBattery.png"}));
    EXPECT_EQ(intKey(keys::itemLithiumBattery), 1);
    EXPECT_EQ(view().closeup, "p_lithiumBattery.png");
}

struct CupCase {
    int cocoaBefore;
    const char* selected;
    int cocoaAfter;
    const char* sound;    // nullptr: the cup takes nothing
    const char* message;  // shown with the rebuilt cup
};

class CupTest : public DetailEngineTest, public ::testing::WithParamInterface<CupCase> {};

TEST_P(CupTest, TheCupTakesCocoaFirstThenHotWater) {
    const CupCase& c = GetParam();
    seed(keys::k13cocoaSet, c.cocoaBefore);
    enterRoom(1, 3, {c.selected});
    tapSlot(0);
    game().makeDetailView(2115);
    takeSounds();

    tapHotspot(2116);
    EXPECT_EQ(intKey(keys::k13cocoaSet), c.cocoaAfter);
    if (!c.sound) {
        EXPECT_EQ(view().inventory, (Strings{c.selected}));
        EXPECT_TRUE((takeSounds()).empty());
        return;
    }
    EXPECT_TRUE((view().inventory).empty());
    EXPECT_TRUE(played(takeSounds(), c.sound));

    // The way back does not stop the continuation.
    tapButton(backTag);
    EXPECT_EQ(view().picture, "13.jpg");
    wait(0.6);
    EXPECT_EQ(view().picture, "d13cup" + std::to_string(c.cocoaAfter) + ".jpg");
    EXPECT_EQ(view().message, c.message);
    EXPECT_EQ(intKey(keys::lastTag), 2115);
}

INSTANTIATE_TEST_SUITE_P(
    Cocoa, CupTest,
    ::testing::Values(CupCase{0, "p_cocoaCan.png", 1, "play cocoaPowder.mp3", "put cocoa powder."},
                      CupCase{1, "p_pot3.png", 2, "play hotwaterFromPod1s.mp3", "poured hot water.."},
                      CupCase{0, "p_pot3.png", 0, nullptr, nullptr}));

TEST_F(DetailEngineTest, TheMemoBurnsOnlyWhenItIsSelected) {
    enterRoom(1, 1, {"p_memo2.png"});
    game().makeDetailView(2084);
    EXPECT_EQ(intKey(keys::lastTag), 2079) << "no memo selected: the living room is rebuilt";
    EXPECT_FALSE(contains(game().raisedEvents, 3008));

    tapSlot(0);
    game().makeDetailView(2084);
    EXPECT_EQ(intKey(keys::memo2Burn), 1);
    EXPECT_TRUE(contains(game().raisedEvents, 3008));
    EXPECT_FALSE(contains(view().inventory, "p_memo2.png"));
}

}  // namespace
