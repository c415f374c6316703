// The how-to layer of the first play and the reset confirmation over the settings menu.
#include "ScreensHarness.h"
#include "screens/BXConfirmReset.h"

namespace {

// Taps fixed points of the running game and checks what the how-to layer and the reset
// confirmation do to the screen, the sounds, the host calls and the stored keys. The reset tests
// first write a game in progress into the store with seedAGameUnderWay, and only then call
// openConfirmation, which enters the game and walks through the gear and the settings to the
// panel. From there a tap on yes must lead to a new scene with cleared values, while a tap on no
// must leave the store as it was. Sounds and host calls pile up until taken, so tests take them
// before the tap they examine.
class HowToReset : public ScreensHarness {
protected:
    // On a 640 × 1136 screen with the 100-unit banner band.
    static constexpr loom::Vec2 howToClose{576, 1136 * 0.9f - 100};
    // Both close buttons come out at (576, 922.4): 1136 * 0.9 is 1022.4, less the 100 of the band.
    static constexpr loom::Vec2 resetButton{448, 550}, menuClose{576, 1136 * 0.9f - 100};
    // The confirmation panel is 500 × 400 around the screen's centre.
    static constexpr loom::Vec2 no{70 + 140, 368 + 90}, yes{70 + 360, 368 + 90};

    // The numbers are non-zero on purpose: a reset is recognised by their return to 0.
    void seedAGameUnderWay() {
        skipHowTo();
        seed(keys::lastRroomID, 1);
        seed(keys::lastDirID, 2);
        seed(keys::touchCnt, 17);
        seed(keys::k00tapeCut, 1);
        seed(keys::itemKnife, 1);
        seedInventory({"p_knife.png", "p_battery.png"});
    }
    // Null means that the settings or the confirmation did not open, so callers assert on the
    // result before they tap an answer.
    loom::Ref<loom::Node> openConfirmation() {
        enterGame();
        tapButton(gearTag);
        const loom::Ref<loom::Node> settings = layerChild("set");
        if (!settings) return nullptr;
        tap(resetButton);
        return settings->childByName("confirm");
    }
};

TEST_F(HowToReset, TheFirstPlayShowsTheHowToUntilItsCloseButtonAndNeverAgain) {
    // The restart at the end must still find that the how-to was closed, so the store has to
    // outlast it.
    useSqliteStore();
    enterGame();
    const loom::Ref<loom::Node> howTo = layerChild("howto");
    ASSERT_TRUE(howTo);
    EXPECT_EQ(howTo->zOrder(), z_order::modalLayer);

    // Neither a hotspot nor the middle of the screen may react or count as a touch while the layer
    // is up. The same hotspot is tapped again after closing, which shows that the layer was what
    // held it back.
    tapHotspot(2042);
    tap({320, 600});
    EXPECT_TRUE(layerChild("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);

    takeSounds();
    tap(howToClose);
    EXPECT_FALSE(layerChild("howto"));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    EXPECT_EQ(view().picture, "00_00.jpg");
    tapHotspot(2042);
    EXPECT_EQ(intKey(keys::lastTag), 2042);

    restartApp();
    enterGame();
    EXPECT_FALSE(layerChild("howto"));
}

TEST_F(HowToReset, TheBannerBandMovesEveryHowToElementDown) {
    auto elementPositions = [](int header) {
        // The height must be set before the layer is created, since the layout depends on it.
        headerAdheight = header;
        const loom::Ref<BXHowTo> howTo = BXHowTo::create();
        std::vector<loom::Vec2> positions;
        for (const loom::Ref<loom::Node>& cover : howTo->children())
            for (const loom::Ref<loom::Node>& element : cover->children()) positions.push_back(element->position());
        return positions;
    };
    const std::vector<loom::Vec2> withoutBand = elementPositions(0);
    const std::vector<loom::Vec2> withBand = elementPositions(100);
    // Without this count two empty lists would pass the loop below.
    ASSERT_EQ(withoutBand.size(), 10u);
    ASSERT_EQ(withBand.size(), withoutBand.size());
    for (std::size_t i = 0; i < withBand.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(withBand[i].x, withoutBand[i].x);
        EXPECT_FLOAT_EQ(withBand[i].y, withoutBand[i].y - 100);
    }
}

TEST_F(HowToReset, AConfirmedResetFromTheMenuStartsAFreshGame) {
    seedAGameUnderWay();
    const loom::Ref<loom::Node> confirm = openConfirmation();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->zOrder(), 100);
    // Kept for comparison: clearing the values inside the same scene would not be enough.
    const loom::Ref<loom::Scene> oldScene = loom::director().runningScene();

    host->take();
    takeSounds();
    tap(yes);
    EXPECT_EQ(host->take(), std::vector<std::string>{"showInterstitial"});
    EXPECT_TRUE(played(takeSounds(), "play fClick_01.mp3"));
    wait(1.0);
    ASSERT_NE(loom::director().runningScene(), oldScene);
    EXPECT_EQ(runningSceneName(), "game");
    BXGame* fresh = runningGame();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->roomIndex, 0);
    EXPECT_EQ(fresh->dirIndex, 0);
    // The seeding had skipped the how-to, so the reset must bring it back as well.
    EXPECT_TRUE(fresh->childByName("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);
    EXPECT_EQ(intKey(keys::k00tapeCut), 0);
    EXPECT_EQ(intKey(keys::itemKnife), 0);
    EXPECT_TRUE(BXData::shared().getPartsArray().empty());
}

TEST_F(HowToReset, AnsweringNoTouchesNothingAndLeavesTheMenuUsable) {
    seedAGameUnderWay();
    ASSERT_TRUE(openConfirmation());
    // Play time can move on between the two snapshots, so its entry is left out; the remaining
    // keys must match exactly.
    auto withoutPlayTime = [] {
        auto snapshot = storeSnapshot();
        std::erase_if(snapshot, [](const auto& entry) { return entry.first == keys::totalSecond; });
        return snapshot;
    };
    const auto before = withoutPlayTime();

    // The panel covers y 368 to 768, so this tap lands above it and must not dismiss it. Taking
    // the host calls afterwards leaves only those of the answer to be checked.
    tap({320, 900});  // the cover beside the panel
    host->take();
    tap(no);
    EXPECT_TRUE(host->take().empty());
    EXPECT_FALSE(layerChild("set")->childByName("confirm"));
    EXPECT_EQ(withoutPlayTime(), before);
    EXPECT_EQ(loom::director().transition(), std::nullopt);

    tap(menuClose);
    EXPECT_FALSE(layerChild("set"));
    EXPECT_EQ(runningGame()->roomIndex, 1);
}

}  // namespace
