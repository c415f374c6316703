// The how-to layer of the first play and the reset confirmation over the settings menu.
#include "ScreenLayout.h"
#include "ScreensHarness.h"
#include "registry/Ids.h"
#include "screens/BXConfirmReset.h"

namespace {

// Drives both layers by taps at fixed design points and checks what reaches the store, the
// recording host and the running scene. The seeding helper must run before the one that opens the
// confirmation, because the latter enters the game, which takes up the seeded state. The flow
// tests go from the first how-to to a restart, and from the menu to a fresh game or back. The
// layout tests create the layers directly from the launch info, without a game.
class HowToReset : public ScreensHarness {
protected:
    // On a 640 × 1136 screen with the 100-unit banner band.
    static constexpr loom::Vec2 howToClose{576, 1136 * 0.9f - 100};
    // The close points are 0.9 of the height less the band: 1136 × 0.9 − 100 = 922.4, the y that
    // the layout tests expect for _btnClose.png.
    static constexpr loom::Vec2 resetButton{448, 550}, menuClose{576, 1136 * 0.9f - 100};
    // The confirmation panel is 500 × 400 around the screen's centre.
    static constexpr loom::Vec2 no{70 + 140, 368 + 90}, yes{70 + 360, 368 + 90};

    // Each seeded value differs from what a fresh game has, so a reset that misses one is noticed.
    // The how-to is skipped first because it would otherwise cover the gear.
    void seedAGameUnderWay() {
        skipHowTo();
        seed(keys::lastRroomID, 1);
        seed(keys::lastDirID, 2);
        seed(keys::touchCnt, 17);
        seed(keys::k00tapeCut, 1);
        seed(keys::itemKnife, 1);
        seedInventory({"p_knife.png", "p_battery.png"});
    }
    // Returns null when the menu did not open or has no child named confirm, so callers assert on
    // the result before they tap further.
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
    // The last step restarts the app, so what the close button records has to be in a store that
    // outlives the restart.
    useSqliteStore();
    enterGame();
    const loom::Ref<loom::Node> howTo = layerChild("howto");
    ASSERT_TRUE(howTo);
    EXPECT_EQ(howTo->zOrder(), z_order::modalLayer);

    tapHotspot(detail_id::table);
    tap({320, 600});
    EXPECT_TRUE(layerChild("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);

    takeSounds();
    tap(howToClose);
    EXPECT_FALSE(layerChild("howto"));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    EXPECT_EQ(view().picture, "00_00.jpg");
    // The hotspot that did nothing under the layer now records its tag.
    tapHotspot(detail_id::table);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::table);

    restartApp();
    enterGame();
    EXPECT_FALSE(layerChild("howto"));
}

TEST_F(HowToReset, TheBannerBandMovesEveryHowToElementDown) {
    // Builds a fresh layer for one band height and gathers the positions of its grandchildren,
    // since the elements hang under the cover. The height is written before the layer is created
    // from the launch info.
    auto elementPositions = [](int header) {
        launchInfo()->headerAdheight = header;
        const loom::Ref<BXHowTo> howTo = BXHowTo::create(launchInfo());
        std::vector<loom::Vec2> positions;
        for (const loom::Ref<loom::Node>& cover : howTo->children())
            for (const loom::Ref<loom::Node>& element : cover->children()) positions.push_back(element->position());
        return positions;
    };
    const std::vector<loom::Vec2> withoutBand = elementPositions(0);
    const std::vector<loom::Vec2> withBand = elementPositions(100);
    // The count keeps the loop below from passing on empty lists, and the equal sizes keep its
    // index valid in both.
    ASSERT_EQ(withoutBand.size(), 10u);
    ASSERT_EQ(withBand.size(), withoutBand.size());
    for (std::size_t i = 0; i < withBand.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(withBand[i].x, withoutBand[i].x);
        // y grows upwards, so down means a smaller y: the title goes from 1022.4 to 922.4.
        EXPECT_FLOAT_EQ(withBand[i].y, withoutBand[i].y - 100);
    }
}

TEST_F(HowToReset, TheHowToAndTheConfirmationInBothLanguages) {
    struct Case {
        loom::Language language;
        const char* title;
        const char* tapLine;
        const char* leftCaption;
        const char* rightCaption;
        const char* longText;
        const char* confirmTitle;
        const char* question;
        const char* no;
        const char* yes;
    };
    const Case cases[] = {
        {.language = loom::Language::english,
         .title = "How To Play",
         .tapLine = "・Tap to find out where you are concerned.",
         .leftCaption = "Examine Room\nSelect Item",
         .rightCaption = "Examine Item",
         .longText = "・Select an item and tap specific parts of the room to use the item. \n\n"
                     "・While examing an item, some items can be combined by selecting an item and tap on the examining item.",
         .confirmTitle = "Contifm",
         .question = "Do you really want to start over from the beginning?",
         .no = "No",
         .yes = "Yes"},
        {.language = loom::Language::japanese,
         .title = "遊び方",
         .tapLine = "・気になるところをタップで調べます",
         .leftCaption = "調べる\nアイテム選択",
         .rightCaption = "アイテム拡大",
         .longText = "・アイテム選択中に部屋の場所を調べるとそのアイテムが使用されます\n\n"
                     "・アイテム拡大中に他のアイテムを選択して拡大中のアイテムをタップすると2つのアイテムを合体させることもできます\n\n"
                     "・左上のメニュボタンを押すと広告を見ることでヒントを表示することができます",
         .confirmTitle = "確認",
         .question = "本当に最初からやり直しますか？",
         .no = "いいえ",
         .yes = "はい"},
    };
    // Both layers have the same single child, a black cover at opacity 230, so one expected line
    // serves the two.
    const std::vector<std::string> cover{"colorLayer 640x1136 at (0, 0) anchor (0, 0) colour 0,0,0 opacity 230 z 1"};
    auto label = [](const std::string& text, const char* rest) { return "label \"" + text + "\" " + rest; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        useLanguage(c.language);
        launchInfo()->headerAdheight = 100;  // 640 × 1136 with the banner band

        const loom::Ref<BXHowTo> howTo = BXHowTo::create(launchInfo());
        ASSERT_TRUE(howTo);
        EXPECT_EQ(describeChildren(howTo), cover);
        ASSERT_FALSE(howTo->children().empty());
        // With the band the heights are fractions of 1136 less 100: 0.9 gives 922.4, 0.8 gives
        // 808.8 and 0.68 gives 672.48. Across, 192 and 448 are 0.3 and 0.7 of 640.
        EXPECT_EQ(describeChildren(howTo->children().front()),
                  (std::vector<std::string>{
                      label(c.title, "Arial-BoldItalicMT 50 at (320, 922.4) anchor (0.5, 0.5) z 0"),
                      "button _btnClose.png at (576, 922.4) anchor (0.5, 0.5) z 0",
                      label(c.tapLine, "Arial 30 at (320, 808.8) anchor (0.5, 0.5) z 0"),
                      label("Tap x 1", "Arial 30 at (192, 752) anchor (0.5, 0.5) z 0"),
                      label("Tap x 2", "Arial 30 at (448, 752) anchor (0.5, 0.5) z 0"),
                      label(c.leftCaption, "Arial 30 at (192, 581.6) anchor (0.5, 0.5) z 0"),
                      label(c.rightCaption, "Arial 30 at (448, 581.6) anchor (0.5, 0.5) z 0"),
                      label(c.longText, "Arial 30 width 580 at (320, 354.4) anchor (0.5, 0.5) z 0"),
                      "sprite tapHand01x1.png at (192, 672.48) anchor (0.5, 0.5) z 0",
                      "sprite tapHand01x2.png at (448, 672.48) anchor (0.5, 0.5) z 0",
                  }));

        const loom::Ref<BXConfirmReset> confirm = BXConfirmReset::create(saved(), launchInfo());
        ASSERT_TRUE(confirm);
        EXPECT_EQ(describeChildren(confirm), cover);
        ASSERT_FALSE(confirm->children().empty());
        const loom::Ref<loom::Node> coverLayer = confirm->children().front();
        EXPECT_EQ(describeChildren(coverLayer),
                  std::vector<std::string>{"button UI_slice03.png 9-slice 500x400 at (320, 568) anchor (0.5, 0.5) z 0"});
        ASSERT_FALSE(coverLayer->children().empty());
        // Positions here count from the panel's lower left corner (70, 368), so No at (140, 90) is
        // the screen point (210, 458) that the flow test taps. The tags 0 and 1 tell the two
        // answers apart.
        EXPECT_EQ(describeChildren(coverLayer->children().front()),
                  (std::vector<std::string>{
                      label(c.confirmTitle, "Arial-BoldMT 40 at (250, 320) anchor (0.5, 0.5) z 0"),
                      label(c.question, "Arial 35 width 440 at (250, 220) anchor (0.5, 0.5) z 0"),
                      std::string("button UI_slice04.png 9-slice 200x100 \"") + c.no + "\" 40 at (140, 90) anchor (0.5, 0.5) z 0 tag 0",
                      std::string("button UI_slice04.png 9-slice 200x100 \"") + c.yes + "\" 40 at (360, 90) anchor (0.5, 0.5) z 0 tag 1",
                  }));
    }
}

TEST_F(HowToReset, AConfirmedResetFromTheMenuStartsAFreshGame) {
    seedAGameUnderWay();
    const loom::Ref<loom::Node> confirm = openConfirmation();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->zOrder(), 100);
    // Holding this reference keeps the old scene alive, so the new scene cannot get the same
    // address and the inequality below is meaningful.
    const loom::Ref<loom::Scene> oldScene = loom::director().runningScene();

    // Calls and sounds from opening the menu are dropped, so what follows comes from the Yes tap.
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
    EXPECT_EQ(fresh->room(), 0);
    EXPECT_EQ(fresh->direction(), 0);
    // The how-to shows again although the seeding had skipped it, so the reset clears that mark
    // too.
    EXPECT_TRUE(fresh->childByName("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);
    EXPECT_EQ(intKey(keys::k00tapeCut), 0);
    EXPECT_EQ(intKey(keys::itemKnife), 0);
    EXPECT_TRUE(saved().getPartsArray().empty());
}

TEST_F(HowToReset, AnsweringNoTouchesNothingAndLeavesTheMenuUsable) {
    seedAGameUnderWay();
    ASSERT_TRUE(openConfirmation());
    // totalSecond is left out of the comparison, because play time counted between the two
    // snapshots would make them differ although No changed nothing.
    auto withoutPlayTime = [] {
        auto snapshot = storeSnapshot();
        std::erase_if(snapshot, [](const auto& entry) { return entry.first == keys::totalSecond; });
        return snapshot;
    };
    const auto before = withoutPlayTime();

    // The panel covers y 368 to 768, so 900 hits only the cover, and the confirmation has to stay
    // up for the tap on No.
    tap({320, 900});  // the cover beside the panel
    host->take();
    tap(no);
    EXPECT_TRUE(host->take().empty());
    EXPECT_FALSE(layerChild("set")->childByName("confirm"));
    EXPECT_EQ(withoutPlayTime(), before);
    EXPECT_EQ(loom::director().transition(), std::nullopt);

    tap(menuClose);
    EXPECT_FALSE(layerChild("set"));
    EXPECT_EQ(runningGame()->room(), 1);
}

}  // namespace
