// The settings menu over the game scene, played by taps at its buttons' design points.
#include "ScreenLayout.h"
#include "ScreensHarness.h"
#include "registry/Ids.h"
#include "screens/BXSet.h"
#include "tg_config.h"

namespace {

// Opens the menu over a running game and follows its buttons to their effects: a host call, a
// change of scene or a layer on top. Entering the game directly does not run the loading scene, so
// tests that need links or the title have its globals written first. The play-time test takes the
// player's way through the title instead. Taps at points where something underneath would answer
// show which layer is on top.
class Settings : public ScreensHarness {
protected:
    // On a 640 × 1136 screen with the 100-unit banner band.
    static constexpr loom::Vec2 hint{192, 750}, howToPlay{448, 750}, review{192, 550};
    // Close and home sit at 0.9 and 0.1 of the width of 640, both at y = 1136 × 0.9 − 100 = 922.4.
    static constexpr loom::Vec2 close{576, 1136 * 0.9f - 100}, home{64, 1136 * 0.9f - 100}, share{320, 350};
    // The menu lies at (16, 180) with an icon every 88 units, so 40 further in each way is inside:
    // icon 3 is tapped at (320, 220).
    static loom::Vec2 storeIcon(int i) { return {16 + 88.0f * static_cast<float>(i) + 40, 220}; }
};

TEST_F(Settings, OpeningBringsThePlayTimeUpToDateForTheShareText) {
    const std::string link = config::thisAppRedirectURL;
    struct Case {
        loom::Language language;
        std::string shareText;
    };
    // The numbers in the text come from the seeds: 3725 s are 3600 + 120 + 5, so 1h 2min 5s, and
    // the four seeded taps become 5 with the tap on the gear.
    const Case cases[] = {
        {.language = loom::Language::english,
         .shareText = "Let me Out!\nEscape Tessel Grove\n5tap, \nHint 2view, \nTime：1h 2min 5s\nDL→" + link + " \n #EscapeGame, #EscapeGameTesselGrove"},
        {.language = loom::Language::japanese,
         .shareText = "誰かここから出して！\n脱出ゲーム Tessel Grove\nタップ5回\nヒント閲覧：2回\nプレイ時間：1時間 2分 5秒\nDL→" + link + " \n#脱出ゲーム, #脱出ゲームTesselGrove"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        startOver();
        useLanguage(c.language);
        seed(keys::continuePlay, 1);
        seed(keys::totalSecond, 3725);
        // A value that no time formatting would produce, so the check below shows that the key is
        // rewritten.
        seed(keys::playtime, "stale");
        seed(keys::touchCnt, 4);
        seed(keys::helpWatch, 2);
        // Goes through the loading scene, which stores the picture name that the share call is
        // compared with at the end.
        launchIntoGame();
        ASSERT_EQ(runningSceneName(), "game");

        tapNode(*runningGame()->childByTag(gearTag));  // counted: the fifth tap
        ASSERT_TRUE(runningGame()->childByName("set"));
        EXPECT_NE(stringKey(keys::playtime), "stale");
        EXPECT_EQ(launchInfo()->tweetTextPlaying, c.shareText);

        host->take();
        tap(share);
        EXPECT_EQ(host->take(), std::vector<std::string>{"sendTweet|" + c.shareText + "|twitterImg_s.jpg|" + stringKey(keys::tweetTitleImg)});
    }
}

TEST_F(Settings, TheMenuInBothLanguagesOnTallAndShortScreens) {
    struct Case {
        loom::Language language;
        float height;
        const char* title;
        std::vector<std::string> captions;
        const char* topRow;  // h × 0.9 − the banner band
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.language = loom::Language::english, .height = 1136, .title = "Set",
         .captions = {"Hint", "How to Play", "Review", "Reset"}, .topRow = "922.4"},
        {.language = loom::Language::japanese, .height = 1136, .title = "設定",
         .captions = {"ヒント", "遊び方", "レビュー", "リセット"}, .topRow = "922.4"},
        {.language = loom::Language::english, .height = 960, .title = "Set",
         .captions = {"Hint", "How to Play", "Review", "Reset"}, .topRow = "864"},
    };
    // clang-format on
    const char* pictures[] = {"lamp02.png", "howTo02.png", "review02.png", "reset02.png"};
    // These points are the same for both heights; only the top row moves, from 922.4 to 960 × 0.9
    // = 864 where there is no band.
    const char* buttonPoints[] = {"(192, 750)", "(448, 750)", "(192, 550)", "(448, 550)"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.topRow);
        startOver(c.height);
        useLanguage(c.language);
        const loom::Ref<BXSet> menu = BXSet::create(saved(), launchInfo());
        ASSERT_TRUE(menu);

        // The cover comes first with z 1 and the buttons follow with z 2, tagged 0 to 3 in the
        // order of the two arrays above.
        std::vector<std::string> lines{"colorLayer 640x" + screen_layout::number(c.height) +
                                       " at (0, 0) anchor (0, 0) colour 0,0,0 opacity 230 z 1"};
        for (int i = 0; i < setMenuButtonCount; ++i)
            lines.push_back(std::string("button UI_slice02.png 9-slice 250x160 at ") + buttonPoints[i] + " anchor (0.5, 0.5) z 2 tag " +
                            std::to_string(i));
        EXPECT_EQ(describeChildren(menu), lines);
        for (int i = 0; i < setMenuButtonCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(describeChildren(menu->children()[static_cast<std::size_t>(i) + 1]),
                      (std::vector<std::string>{"label \"" + c.captions[static_cast<std::size_t>(i)] + "\" Arial 30 at (125, 45) anchor (0.5, 0.5) z 0",
                                                std::string("sprite ") + pictures[i] + " at (125, 100) anchor (0.5, 0.5) z 0"}));
        }

        const loom::Ref<loom::Node> cover = menu->children().front();
        EXPECT_EQ(describeChildren(cover), (std::vector<std::string>{
                                               std::string("label \"") + c.title + "\" Arial-BoldItalicMT 50 at (320, " + c.topRow + ") anchor (0.5, 0.5) z 0",
                                               std::string("button _btnClose.png at (576, ") + c.topRow + ") anchor (0.5, 0.5) z 0 tag 5",
                                               std::string("button _btnHouse.png at (64, ") + c.topRow + ") anchor (0.5, 0.5) z 0 tag 4",
                                               "label \"More Apps\" Arial 25 at (30, 270) anchor (0, 0) z 0",
                                               "menu at (16, 180) anchor (0, 0) z 1",
                                               "button sns1.png at (320, 350) anchor (0.5, 0.5) z 2 tag 7",
                                           }));
        const std::vector<std::string> icons = screen_layout::storeIconLines(storeIconCount, 88, 10);
        // Stops the test before index 4, the row of icons, is used on a shorter list.
        ASSERT_EQ(cover->children().size(), 6u);
        EXPECT_EQ(describeChildren(cover->children()[4]), icons);
    }
}

TEST_F(Settings, TapsBelowTheMenuReachNothingUntilItCloses) {
    const loom::Ref<loom::Node> settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->zOrder(), z_order::modalLayer);
    // Read after the gear has been tapped, so opening the menu is not mistaken for a touch that
    // leaked through.
    const int touches = intKey(keys::touchCnt);
    const std::string picture = view().picture;

    tapHotspot(detail_id::table);  // under the menu's cover
    tap({60, 145});                // the left button
    tap({320, 450});               // the cover between the menu's buttons
    EXPECT_EQ(intKey(keys::touchCnt), touches);
    EXPECT_EQ(view().picture, picture);
    EXPECT_EQ(intKey(keys::lastTag), 0);
    EXPECT_TRUE(layerChild("set"));

    takeSounds();
    tap(close);
    EXPECT_FALSE(layerChild("set"));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    tapHotspot(detail_id::table);
    EXPECT_EQ(intKey(keys::lastTag), detail_id::table);
    // Exactly one more: the table tap counts and the tap that closed the menu does not.
    EXPECT_EQ(intKey(keys::touchCnt), touches + 1);
}

TEST_F(Settings, HomeReturnsToTheTitleAndKeepsTheGame) {
    // Needed before the game is entered, since the title and the share and link buttons rely on
    // globals that the loading scene writes.
    prepareAsLoadingSceneDoes();
    seed(keys::lastRroomID, 1);
    seed(keys::lastDirID, 2);
    seedInventory({"p_knife.png"});
    openSettings();
    ASSERT_EQ(runningGame()->room(), 1);
    const int touches = intKey(keys::touchCnt);

    host->take();
    tap(home);
    EXPECT_EQ(host->take(), std::vector<std::string>{"showInterstitial"});
    wait(1.0);
    ASSERT_EQ(runningSceneName(), "title");

    tap(startButton());
    wait(1.0);
    ASSERT_TRUE(runningGame());
    EXPECT_EQ(runningGame()->room(), 1);
    EXPECT_EQ(runningGame()->direction(), 2);
    EXPECT_FALSE(runningGame()->childByName("howto"));
    EXPECT_EQ(saved().getPartsArray(), std::vector<std::string>{"p_knife.png"});
    // Neither the home tap nor START counts as a touch of the game.
    EXPECT_EQ(intKey(keys::touchCnt), touches);
}

TEST_F(Settings, HintShowsAVideoOnlyWhenOneIsReadyAndOpensTheHintScreenAtOnce) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        openSettings();
        // The host is asked at the moment of the tap, so the answer has to be set before it.
        host->videoReady = ready;
        host->take();
        tap(hint);
        // The question comes first and the video call follows only on a yes; the hint scene opens
        // in either case.
        std::vector<std::string> expected{"unityAdsIsReady|rewardedVideo"};
        if (ready) expected.emplace_back("unityAdsShow|rewardedVideo");
        EXPECT_EQ(host->take(), expected);
        EXPECT_EQ(runningSceneName(), "hint");
        EXPECT_EQ(loom::director().transition(), std::nullopt);
    }
}

TEST_F(Settings, ReviewAndStoreIconsOpenThePlatformsLinks) {
    // iphone is chosen over the default android, so the links below have to come from the iOS set.
    prepareAsLoadingSceneDoes(loom::Platform::iphone);
    openSettings();
    host->take();
    tap(review);
    EXPECT_EQ(host->take(), std::vector<std::string>{std::string("openUrl|") + config::iOsThisAppUrl});
    const char* icons[] = {config::iOsIcon0Url, config::iOsIcon1Url, config::iOsIcon2Url, config::iOsIcon3Url,
                           config::iOsIcon4Url, config::iOsIcon5Url, config::iOsIcon6Url};
    for (int i = 0; i < storeIconCount; ++i) {
        SCOPED_TRACE(i);
        tap(storeIcon(i));
        EXPECT_EQ(host->take(), std::vector<std::string>{std::string("openUrl|") + icons[i]});
    }
    EXPECT_TRUE(layerChild("set"));
}

TEST_F(Settings, HowToPlayLiesOverTheMenuAndClosesBackToIt) {
    const loom::Ref<loom::Node> settings = openSettings();
    tap(howToPlay);
    // Here the how-to is a child of the menu and not of the game layer, so closing it uncovers the
    // menu.
    const loom::Ref<loom::Node> howTo = settings->childByName("howto");
    ASSERT_TRUE(howTo);
    EXPECT_EQ(howTo->zOrder(), 100);

    host->take();
    tap(hint);  // covered by the how-to
    EXPECT_TRUE(host->take().empty());
    EXPECT_EQ(runningSceneName(), "game");

    // Both close buttons lie at (576, 922.4), so one tap must close just the upper layer and a
    // second one the menu.
    tap(close);  // the how-to's close button lies over the menu's
    EXPECT_FALSE(settings->childByName("howto"));
    EXPECT_TRUE(layerChild("set"));
    tap(close);
    EXPECT_FALSE(layerChild("set"));
}

}  // namespace
