// The loading scene's preparations and the title screen, from the launch to START.
#include <filesystem>
#include <fstream>

#include "ScreenLayout.h"
#include "ScreensHarness.h"
#include "app/BXTitle.h"
#include "tg_config.h"

namespace {

// Starts the app at different heights, languages and platforms and checks what the loading scene
// leaves behind: launch info, stored texts and host calls. The title takes over after
// loadingSeconds, and START leads on to the game. Recorded calls or sounds are drained before a
// tap, so that exact comparisons see only the effect of that tap. Loops over heights, languages or
// platforms call startOver first, so that one case does not affect the next.
class LoadTitle : public ScreensHarness {};

// The line RecordingHost writes for the banner call, so its order and its '|' separators must stay
// in step with createAdViewTop there.
std::string bannerCall() {
    return std::string("createAdViewTop|") + config::nendApiKey + "|" + config::nendSpotId + "|true";
}

TEST_F(LoadTitle, OnlyScreensTallerThan960GetTheBannerAndItsBand) {
    struct Case {
        float height;
        bool tall;
    };
    // 960 and 961 sit on either side of the limit, so a comparison written as >= 960 instead of >
    // 960 would fail the first case.
    for (const Case c : {Case{.height = 960, .tall = false}, Case{.height = 961, .tall = true}, Case{.height = 1136, .tall = true}}) {
        SCOPED_TRACE(c.height);
        startOver(c.height);
        launchInfo()->headerAdheight = 55;  // neither answer, so both scenes must write it
        host->take();

        launch();
        EXPECT_EQ(launchInfo()->winSize, (loom::Size{640, c.height}));
        EXPECT_EQ(launchInfo()->headerAdheight, c.tall ? 100 : 0);
        // take() empties the recorder, which lets the check after the title is up prove that the
        // title makes no host call of its own.
        const std::vector<std::string> calls = host->take();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), std::string("unityAdsInitialize|") + config::unityAdsGameId + "|false");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), bannerCall()), c.tall ? 1 : 0);
        EXPECT_EQ(findButton(screenLayer(), "ad01en.jpg") != nullptr, c.tall);

        // Set to the wrong value again, because the loading scene has already corrected it and the
        // title's own write would otherwise go unseen.
        launchInfo()->headerAdheight = 55;
        wait(loadingSeconds);
        ASSERT_EQ(runningSceneName(), "title");
        EXPECT_EQ(launchInfo()->headerAdheight, c.tall ? 100 : 0);
        EXPECT_EQ(screenLayer()->childByTag(title_tags::adPicture) != nullptr, c.tall);
        // The banner is made once per launch, by the loading scene only.
        EXPECT_TRUE(host->take().empty());
    }
}

TEST_F(LoadTitle, TheTitleFollowsTheLoadingSceneAfterAFifthOfASecond) {
    launch();
    EXPECT_EQ(runningSceneName(), "load");
    // launch() has already run one frame, so this wait ends one frame before loadingSeconds and
    // the next one ends one frame after it: the change is pinned to that narrow window.
    wait(loadingSeconds - 2 * frame);
    EXPECT_EQ(runningSceneName(), "load");
    wait(2 * frame);
    EXPECT_EQ(runningSceneName(), "title");
    EXPECT_EQ(loom::director().transition(), std::nullopt);
}

TEST_F(LoadTitle, LanguageTextsAndTheTitleShareText) {
    const std::string link = config::thisAppRedirectURL;
    struct Case {
        loom::Language language;
        const char* subTitle;
        const char* twTitle;
        const char* titleImage;
        std::string tweetTextNomal;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.language = loom::Language::english, .subTitle = "Can you Escape", .twTitle = "Escape Tessel Grove", .titleImage = "_imgTitle_en.png",
         .tweetTextNomal = "Escape Game Tessel Grove\nDL\xE2\x86\x92 " + link + " \n #EscapeGame, #EscapeGameTesselGrove"},
        {.language = loom::Language::japanese, .subTitle = "脱出ゲーム", .twTitle = "脱出ゲーム Tessel Grove", .titleImage = "_imgTitle_jp.png",
         .tweetTextNomal = "脱出ゲームTessel Grove\nDL\xE2\x86\x92 " + link + " \n#脱出ゲーム, #脱出ゲームTesselGrove"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titleImage);
        startOver();
        useLanguage(c.language);
        // A leftover text shows that the loading scene overwrites the key and does not fill it
        // only when it is empty.
        seed(keys::tweetTextNomal, "left from an earlier launch");

        launch();
        EXPECT_EQ(stringKey(keys::tweetTextNomal), c.tweetTextNomal);
        EXPECT_EQ(stringKey(keys::tweetTitleImg), c.titleImage);
        EXPECT_STREQ(launchInfo()->subTitle, c.subTitle);
        EXPECT_EQ(launchInfo()->twTitle, c.twTitle);

        wait(loadingSeconds);
        host->take();
        takeSounds();
        // The share picture has its lower left corner at (540, 340), so this point lies 40 units
        // inside it each way.
        tap({580, 380});  // the share button
        EXPECT_EQ(host->take(), std::vector<std::string>{"sendTweet|" + c.tweetTextNomal + "|twitterImg_s.jpg|" + c.titleImage});
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    }
}

TEST_F(LoadTitle, StoreLinksAreThoseOfTheRunningPlatform) {
    struct Case {
        loom::Platform platform;
        const char* thisApp;
        const char* developer;
        const char* icon3;
    };
    // iphone and ipad share one set of links, and a platform of neither family leaves the pointers
    // null. Icon 3 stands for the whole row here.
    const Case cases[] = {
        {.platform = loom::Platform::android, .thisApp = config::AndThisAppUrl, .developer = config::AndDeveloperUrl, .icon3 = config::AndIcon3Url},
        {.platform = loom::Platform::iphone, .thisApp = config::iOsThisAppUrl, .developer = config::iOsDeveloperUrl, .icon3 = config::iOsIcon3Url},
        {.platform = loom::Platform::ipad, .thisApp = config::iOsThisAppUrl, .developer = config::iOsDeveloperUrl, .icon3 = config::iOsIcon3Url},
        {.platform = loom::Platform::other, .thisApp = nullptr, .developer = nullptr, .icon3 = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        startOver();
        launch(c.platform);
        // Compared as texts: the same literal may have two addresses.
        auto text = [](const char* link) { return link ? std::string(link) : std::string("(unset)"); };
        EXPECT_EQ(text(launchInfo()->ThisAppUrl), text(c.thisApp));
        EXPECT_EQ(text(launchInfo()->DeveloperUrl), text(c.developer));
        EXPECT_EQ(text(launchInfo()->iconUrls[3]), text(c.icon3));
    }
}

TEST_F(LoadTitle, TheAdPictureAndEveryStoreIconOpenTheirLinks) {
    launch();
    wait(loadingSeconds);
    host->take();
    tap({320, 1136 - 140});  // the ad picture
    EXPECT_EQ(host->take(), std::vector<std::string>{std::string("openUrl|") + config::AndIcon0Url});

    // Indexed up to storeIconCount in the loop below, so a further icon needs its link here as
    // well.
    const char* androidIcons[] = {config::AndIcon0Url, config::AndIcon1Url, config::AndIcon2Url, config::AndIcon3Url,
                                  config::AndIcon4Url, config::AndIcon5Url, config::AndIcon6Url};
    for (int i = 0; i < storeIconCount; ++i) {
        SCOPED_TRACE(i);
        takeSounds();
        // The menu starts at (16, 210) and places an icon every 88 units; 40 more reaches inside
        // it. Icon 2 is tapped at x = 16 + 176 + 40 = 232.
        tap({16 + 88.0f * static_cast<float>(i) + 40, 250});
        EXPECT_EQ(host->take(), std::vector<std::string>{std::string("openUrl|") + androidIcons[i]});
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    }
    EXPECT_EQ(runningSceneName(), "title");
}

TEST_F(LoadTitle, StartFadesIntoTheGameWhichResumesWhereThePlayerWas) {
    // Seeded before the launch and different from the room 0 and direction 0 of a fresh game, so
    // the checks at the end show that the stored place was used.
    seed(keys::continuePlay, 1);
    seed(keys::lastRroomID, 1);
    seed(keys::lastDirID, 2);
    launch();
    wait(loadingSeconds);
    takeSounds();
    tap(startButton());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
    ASSERT_TRUE(loom::director().transition());
    EXPECT_DOUBLE_EQ(loom::director().transition()->duration, 1.0);
    // A second tap while the screen fades starts nothing more.
    tap(startButton());
    EXPECT_TRUE(takeSounds().empty());
    wait(1.0);
    EXPECT_EQ(runningSceneName(), "game");
    ASSERT_TRUE(runningGame());
    EXPECT_EQ(runningGame()->room(), 1);
    EXPECT_EQ(runningGame()->direction(), 2);
    EXPECT_EQ(loom::director().transition(), std::nullopt);
}

TEST_F(LoadTitle, TheLoadingAndTitleScreensInBothLanguagesOnTallAndShortScreens) {
    struct Case {
        loom::Language language;
        float height;
        const char* subtitle;
        const char* adPicture;  // nullptr on a short screen
    };
    const Case cases[] = {
        {.language = loom::Language::english, .height = 1136, .subtitle = "Can you Escape", .adPicture = "ad01en.jpg"},
        {.language = loom::Language::japanese, .height = 1136, .subtitle = "脱出ゲーム", .adPicture = "ad01jp.jpg"},
        {.language = loom::Language::english, .height = 960, .subtitle = "Can you Escape", .adPicture = nullptr},
    };
    // number() in ScreenLayout.h rounds to three decimals, so the scale is compared as 0.853 and
    // need not be exact.
    const std::string picture = "sprite titleFull.jpg at (0, 0) anchor (0, 0) scale 0.853 z 0";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adPicture ? c.adPicture : "short");
        startOver(c.height);
        useLanguage(c.language);
        // On a height of 1136 the picture is centred at y = 996, the point that the link test
        // taps. The line has no tag because only the title's picture carries one.
        const std::string ad = c.adPicture ? std::string("button ") + c.adPicture + " at (320, " +
                                                 screen_layout::number(c.height - 140) + ") anchor (0.5, 0.5) z 2"
                                           : std::string();

        launch();
        const loom::Ref<loom::Scene> loading = loom::director().runningScene();
        ASSERT_TRUE(loading);
        EXPECT_EQ(describeChildren(loading), std::vector<std::string>{"colorLayer 640x" + screen_layout::number(c.height) +
                                                                      " at (0, 0) anchor (0, 0) z 0"});
        std::vector<std::string> loadingLines{picture};
        if (c.adPicture) loadingLines.push_back(ad);  // only a picture: no tag
        EXPECT_EQ(describeChildren(screenLayer()), loadingLines);

        wait(loadingSeconds);
        ASSERT_EQ(runningSceneName(), "title");
        std::vector<std::string> titleLines{
            picture,
            "label \"Tessel Grove\" Arial-BoldItalicMT 85 at (20, 320) anchor (0, 0) z 0",
            std::string("label \"") + c.subtitle + "\" Arial-ItalicMT 35 at (30, 410) anchor (0, 0) z 0",
            "label \"More Apps\" Arial 25 at (30, 300) anchor (0, 0) z 0",
            "menu at (16, 210) anchor (0, 0) z 1",
        };
        // Lines follow z first and arrival second, so the picture has to come after the menu at z
        // 1 and before the two buttons that share its z 2.
        if (c.adPicture) titleLines.push_back(ad + " tag 0");
        titleLines.push_back("button sns1.png at (540, 340) anchor (0, 0) z 2 tag 10");
        titleLines.push_back("button UI_slice01.png 9-slice 640x80 \"START\" 50 at (320, 100) anchor (0.5, 0) z 2 tag 1");
        EXPECT_EQ(describeChildren(screenLayer()), titleLines);
        EXPECT_EQ(describeChildren(loom::director().runningScene()).size(), 1u);

        // Tags run on from 3: icon 2 is expected at (176, 0) with tag 5.
        const std::vector<std::string> icons = screen_layout::storeIconLines(storeIconCount, 88, 3);
        const auto& children = screenLayer()->children();
        const auto menu = std::find_if(children.begin(), children.end(), [](const auto& child) { return child->kind() == "menu"; });
        ASSERT_NE(menu, children.end());
        EXPECT_EQ(describeChildren(*menu), icons);
    }
}

// Records the files handed to the audio back end.
class PreloadRecorder : public loom::AudioBackend {
public:
    // Keeps a reference and not a copy, so the vector must outlive the recorder.
    explicit PreloadRecorder(std::vector<std::string>& preloaded) : preloaded_(preloaded) {}
    void preload(const std::string& fullPath) override { preloaded_.push_back(std::filesystem::path(fullPath).filename().string()); }
    int play(const std::string&, bool, float, float, float) override { return 0; }
    void stopAll() override {}
    void setEffectsVolume(float) override {}
    void setMusicVolume(float) override {}

private:
    std::vector<std::string>& preloaded_;
};

TEST_F(LoadTitle, EverySoundIsPreloadedInOrderAtFullVolume) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tg-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Sound");
    // One small file per sound gives the names something to resolve to through the search path.
    // The temporary stream closes, and so writes its text, at the end of each statement.
    for (const std::string_view sound : preloadedSounds) std::ofstream(folder / "Sound" / std::string(sound)) << "x";
    loom::director().files().addSearchPath((folder / "Sound").string());
    std::vector<std::string> preloaded;
    loom::director().sound().setBackend(std::make_unique<PreloadRecorder>(preloaded));
    // A volume other than 1 beforehand shows that the launch sets it.
    loom::director().sound().setEffectsVolume(0.25f);

    launch();
    // The recorder refers to the local vector, so it is taken out before the test returns.
    loom::director().sound().setBackend(nullptr);
    std::filesystem::remove_all(folder);

    // Whole vectors are compared, so a missing, repeated or misplaced sound fails.
    EXPECT_EQ(preloaded, std::vector<std::string>(preloadedSounds.begin(), preloadedSounds.end()));
    EXPECT_FLOAT_EQ(loom::director().sound().effectsVolume(), 1.0f);
}

}  // namespace
