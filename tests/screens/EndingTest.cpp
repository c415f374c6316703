// The ending after the escape, played by taps at its buttons' design points.
#include <map>

#include "LockRows.h"
#include "ScreenLayout.h"
#include "ScreensHarness.h"
#include "loom/Label.h"
#include "registry/Ids.h"
#include "screens/BXEnd.h"
#include "tg_config.h"

namespace {

// Drives the ending with taps at design points and reads the result back in three ways: widgets by
// tag, calls the host recorded, and keys in the store. The y axis points up, so small values lie
// near the bottom edge. A point says nothing about which step is showing; a tap answers for
// whatever button stands there at that moment, so the tests have to walk the steps in order.
class Ending : public ScreensHarness {
protected:
    // On a 640 × 1136 screen (the ad picture sits 140 below the top).
    static constexpr loom::Vec2 adPicture{320, 1136 - 140};
    // The bottom row is reused from step to step: Next and the ad movie button share the point
    // (320, 145), and the two review answers lie on the same row. Next is 640 wide, so a tap at
    // `yes` or `no` during the result step would land on Next.
    static constexpr loom::Vec2 share{320, 360}, next{320, 145}, yes{470, 145}, no{170, 145}, watchAdButton{320, 145};
    static constexpr loom::Vec2 home{192, 700}, playOther{448, 700}, review{192, 530}, reset{448, 530};
    // The confirmation panel is 500 × 400 around the screen's centre.
    static constexpr loom::Vec2 confirmNo{70 + 140, 368 + 90}, confirmYes{70 + 360, 368 + 90};
    // The icon row starts 16 from the left edge, the icons are 88 apart, and 40 more reaches into
    // the icon. Icon 2 is therefore tapped at x = 16 + 176 + 40 = 232.
    static loom::Vec2 storeIcon(int i) { return {16 + 88.0f * static_cast<float>(i) + 40, 240}; }

    // The last reveal step, share and Next, comes on the ninth beat. The extra second puts a test
    // clearly past it.
    static constexpr double allShownSeconds = 9 * endRevealBeatSeconds + 1.0;

    // The escape has happened: the ending is the running scene, after one frame.
    void enterEnding() {
        // Works both as the first scene of a test and over a scene that is already running, which
        // the tests that loop over cases rely on. Seeds must be in the store before this call,
        // since the ending is built from it here.
        const loom::Ref<loom::Scene> ending = BXEnd::createScene(saved(), launchInfo());
        if (loom::director().runningScene()) loom::director().replaceScene(ending);
        else loom::director().runWithScene(ending);
        runFrames(1);
    }
    // From the result through the review request's "no" to the final set.
    void reachTheFinalSet() {
        // The order matters: Next exists only once the reveal is over, and the "no" point lies
        // inside the wide Next button until that button has gone.
        wait(allShownSeconds);
        tap(next);
        tap(no);
    }
    // Searches the direct children of the screen's layer only. A null result means the widget is
    // not on show, and the tests use it in that sense to check that a step has come or gone.
    static loom::Ref<loom::Node> widget(int tag) {
        const loom::Ref<loom::Node> layer = screenLayer();
        return layer ? layer->childByTag(tag) : nullptr;
    }
    // A missing widget, or one that is not a label, gives a text such as "<no label 16>". The
    // comparison then fails with the tag in its message instead of the test crashing on a null
    // pointer.
    static std::string labelText(int tag) {
        auto label = std::dynamic_pointer_cast<loom::Label>(widget(tag));
        return label ? label->text() : "<no label " + std::to_string(tag) + ">";
    }
    // The same fallback for buttons. Buttons whose caption is a child label, like the four of the
    // final set, cannot be checked through their title.
    static std::string buttonTitle(int tag) {
        auto button = std::dynamic_pointer_cast<loom::ImageButton>(widget(tag));
        return button ? button->title() : "<no button " + std::to_string(tag) + ">";
    }
    // Finds a label by its exact text, for the title, which carries no tag. It returns the first
    // match among the layer's direct children, or null.
    static loom::Ref<loom::Label> labelWithText(std::string_view text) {
        const loom::Ref<loom::Node> layer = screenLayer();
        if (!layer) return nullptr;
        for (const loom::Ref<loom::Node>& child : layer->children())
            if (auto label = std::dynamic_pointer_cast<loom::Label>(child); label && label->text() == text) return label;
        return nullptr;
    }
};

// Plays the last puzzle for real instead of building the ending directly, so that the tap count
// and the play time shown are the ones the game scene handed over.
TEST_F(Ending, TheEscapeLeadsHereWithTheTapsAndTimeOfThePlay) {
    prepareAsLoadingSceneDoes();
    // At the powered door keypad, with the burnt memo's number known.
    skipHowTo();
    seed(keys::k32PartsCorrect, 1);
    seed(keys::memo2Burn, 1);
    // The saved room and direction are where the game resumes, here facing the exit door, so the
    // first tap can go straight to it.
    seed(keys::lastRroomID, 3);
    seed(keys::lastDirID, 2);
    seed(keys::helpWatch, 2);
    // At 59 saved seconds the total is one short of a minute. The text can begin with "1min" only
    // if seconds from this play are added to the saved ones.
    seed(keys::totalSecond, 59);
    enterGame();
    const locks::LockRow& keypad = *locks::rowOf(locks::doorKeypad);
    tapHotspot(detail_id::exitDoor);
    tapHotspot(keypad.id);
    // The digit hotspots are numbered in a row from the one for 1, so digit 8 is firstInput + 7.
    // This holds for digits 1 to 9.
    for (const int digit : {8, 6, 4, 2, 9}) tapHotspot(keypad.firstInput + digit - 1);
    tapHotspot(keypad.enterTag);
    // One tap on the door, one on the keypad, five digits and one on enter make 8. It is asserted
    // here, before the ending appears, so a wrong count is traced to the game and not to the
    // result text.
    const int touches = intKey(keys::touchCnt);
    ASSERT_EQ(touches, 8);
    // Gives the opened door and the change of scene time to finish before the running scene is
    // checked.
    wait(5.0);
    ASSERT_EQ(runningSceneName(), "end");
    ASSERT_TRUE(std::dynamic_pointer_cast<BXEnd>(screenLayer()));
    wait(allShownSeconds);
    EXPECT_EQ(labelText(end_tags::firstResultLine + 0), "Tap\u3000 ：8 times");
    // The 2 comes from the seeded hint count; nothing in this play adds to it.
    EXPECT_EQ(labelText(end_tags::firstResultLine + 1), "Hint   ：2 times");
    // A minute and more: the seconds played up to the escape are counted in.
    EXPECT_TRUE(labelText(end_tags::firstResultLine + 2).starts_with("play time：1min ")) << labelText(end_tags::firstResultLine + 2);
}

// Measures when each part first appears, in beats, and checks in between that buttons which have
// not come up yet cannot be triggered by tapping their places.
TEST_F(Ending, TheRevealShowsAStepABeatAndOnlyTheAdAndIconsAnswerBeforeIt) {
    prepareAsLoadingSceneDoes();
    enterEnding();
    // clang-format off: a table laid out by hand
    const std::map<int, int> beatsOfTag{{end_tags::thankYou, 4}, {end_tags::firstResultLine + 0, 5}, {end_tags::firstResultLine + 1, 6},
                                        {end_tags::firstResultLine + 2, 7}, {end_tags::firstResultLine + 3, 8}, {end_tags::share, 9},
                                        {end_tags::next, 9}};
    // clang-format on
    std::map<int, double> firstSeen;
    // Negative means the title has not been seen yet; a real time is zero or more.
    double titleSeen = -1;
    // Steps one frame at a time and notes the time at which each tag first exists. The notes
    // outlive a call, so watching can stop for the taps and be taken up again later. The 1e-9
    // keeps rounding in the summed frame times from causing one frame too many.
    auto watchUntil = [&](double seconds) {
        while (loom::director().time() < seconds - 1e-9) {
            runFrames(1);
            for (const auto& [tag, beats] : beatsOfTag)
                if (!firstSeen.count(tag) && widget(tag)) firstSeen[tag] = loom::director().time();
            if (titleSeen < 0 && labelWithText("Congratulations！")) titleSeen = loom::director().time();
        }
    };
    // The taps below take a frame each and must all land before the last beat.
    watchUntil(9 * endRevealBeatSeconds - 20 * frame);
    // One frame of tolerance, because an appearance can be noticed only at the end of a frame.
    EXPECT_NEAR(titleSeen, endRevealBeatSeconds, frame);

    // Only the ad picture and the store icons answer during the reveal.
    host->take();
    // Calls and sounds recorded so far are dropped, so that the empty checks below speak for these
    // taps alone.
    takeSounds();
    // These points cover the buttons of the later steps too, not just those of the result.
    for (const loom::Vec2 point : {share, next, home, playOther, review, reset, yes, no}) tap(point);
    EXPECT_TRUE(host->take().empty());
    EXPECT_TRUE(takeSounds().empty());
    tap(adPicture);
    for (int i = 0; i < storeIconCount; ++i) tap(storeIcon(i));
    // The ad picture opens the same address as the first icon, so that address is expected twice:
    // once for the picture and once for icon 0.
    std::vector<std::string> expected{std::string("openUrl|") + config::AndIcon0Url};
    for (const char* url : {config::AndIcon0Url, config::AndIcon1Url, config::AndIcon2Url, config::AndIcon3Url, config::AndIcon4Url,
                            config::AndIcon5Url, config::AndIcon6Url})
        expected.push_back(std::string("openUrl|") + url);
    EXPECT_EQ(host->take(), expected);
    // One sound for each link opened, eight in all.
    EXPECT_EQ(takeSounds().size(), expected.size());

    // Guards the timing of the test itself. The 16 taps use up 16 of the 20 frames kept free
    // before the ninth beat; with more taps, share and Next could appear unwatched and be noted
    // too late.
    ASSERT_LT(loom::director().time(), 9 * endRevealBeatSeconds - frame);
    // Watching goes two frames past the last beat, so that share and Next are still caught if they
    // come a frame late.
    watchUntil(9 * endRevealBeatSeconds + 2 * frame);
    for (const auto& [tag, beats] : beatsOfTag) {
        SCOPED_TRACE(tag);
        // Asserted first, because indexing the map with a missing tag would quietly add a time of
        // zero.
        ASSERT_TRUE(firstSeen.count(tag));
        EXPECT_NEAR(firstSeen[tag], beats * endRevealBeatSeconds, frame + 1e-9);
    }
    const loom::Ref<loom::Label> title = labelWithText("Congratulations！");
    ASSERT_TRUE(title);
    // Eight beats after it came up, the title must rest at its full size and be fully opaque.
    EXPECT_FLOAT_EQ(title->scaleX(), 1.0f);
    EXPECT_EQ(title->opacity(), 255);

    tap(share);
    // The recorded call joins the text, the picture and the title image with bars. The text is
    // taken from the launch info here; its wording is checked in the language test.
    EXPECT_EQ(host->take(), std::vector<std::string>{"sendTweet|" + launchInfo()->tweetTextCleared + "|twitterImg_s.jpg|_imgTitle_en.png"});
    EXPECT_EQ(runningSceneName(), "end");
}

// Walks the whole ending once per language and compares each text while its step is showing, since
// the widgets of a step are gone after the next tap.
TEST_F(Ending, EveryTextInBothLanguages) {
    const std::string link = config::thisAppRedirectURL;
    struct Case {
        loom::Language language;
        std::string adPicture, thankYou, taps, hints, time, cleared, shareText, titleImage;
        std::string askReview, yesReview, noReview, watchAd;
        std::vector<std::string> captions;
    };
    // The counts in the texts are the seeds below: 123 taps, 4 hints and 3725 seconds, which is
    // 3600 + 120 + 5, or 1 hour, 2 minutes and 5 seconds.
    const Case cases[] = {
        {.language = loom::Language::english,
         .adPicture = "ad01en.jpg",
         .thankYou = "Thank you for playing!",
         .taps = "Tap\u3000 ：123 times",
         .hints = "Hint   ：4 times",
         .time = "play time：1h 2min 5s",
         .cleared = "cleared !",
         .shareText = "Escape Tessel Grove 123tap, \nHint 4view, \nTime：1h 2min 5s\ncleared!\nDL→" + link + " \n #EscapeGame, #EscapeGameTesselGrove",
         .titleImage = "_imgTitle_en.png",
         .askReview = "Did you enjoy this game?\n If you do not mind, please review!\nIt will be useful for future development.\nPlease cooperate by all means!",
         .yesReview = "Review",
         .noReview = "NO",
         .watchAd = "Watch Ad movie",
         .captions = {"Home", "Play other", "Review", "Reset"}},
        {.language = loom::Language::japanese,
         .adPicture = "ad01jp.jpg",
         .thankYou = "最後まで遊んでいただき\nありがとうございました！",
         .taps = "タップ回数：123回",
         .hints = "ヒント閲覧：4回",
         .time = "プレイ時間：1時間 2分 5秒",
         .cleared = "でクリアしました！",
         .shareText = "脱出ゲーム Tessel Groveをタップ：123回\nヒント閲覧：4回\nプレイ時間：1時間 2分 5秒\nでクリアしました！\nDL→" + link + " \n#脱出ゲーム, #脱出ゲームTesselGrove",
         .titleImage = "_imgTitle_jp.png",
         .askReview = "このゲームは楽しめましたか？\nぜひレビューをお願いします！\n今後の開発に役立たせて下さい。\nありがとうございます！",
         .yesReview = "レビューする",
         .noReview = "あとで",
         .watchAd = "動画広告を観る",
         .captions = {"ホーム", "他をプレイ", "レビュー", "リセット"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        startOver();
        // The language is set before the loading step and the ending, so that both work with it.
        useLanguage(c.language);
        prepareAsLoadingSceneDoes();
        seed(keys::touchCnt, 123);
        seed(keys::helpWatch, 4);
        seed(keys::totalSecond, 3725);
        // A leftover text in the play time key must not reach the screen. The ending has to form
        // it anew from the total seconds.
        seed(keys::playtime, "stale");
        enterEnding();

        auto ad = std::dynamic_pointer_cast<loom::ImageButton>(widget(end_tags::adPicture));
        // Asserted, because the next line reads through the pointer.
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad->pictureName(), c.adPicture);
        wait(allShownSeconds);
        EXPECT_EQ(labelText(end_tags::thankYou), c.thankYou);
        EXPECT_EQ(labelText(end_tags::firstResultLine + 0), c.taps);
        EXPECT_EQ(labelText(end_tags::firstResultLine + 1), c.hints);
        EXPECT_EQ(labelText(end_tags::firstResultLine + 2), c.time);
        EXPECT_EQ(labelText(end_tags::firstResultLine + 3), c.cleared);
        EXPECT_EQ(buttonTitle(end_tags::next), "Next");
        // Clears earlier calls, so the comparison below sees just the one made by the share
        // button.
        host->take();
        tap(share);
        EXPECT_EQ(host->take(), std::vector<std::string>{"sendTweet|" + c.shareText + "|twitterImg_s.jpg|" + c.titleImage});

        tap(next);
        EXPECT_EQ(labelText(end_tags::reviewQuestion), c.askReview);
        EXPECT_EQ(buttonTitle(end_tags::reviewYes), c.yesReview);
        EXPECT_EQ(buttonTitle(end_tags::reviewNo), c.noReview);
        tap(no);
        for (std::size_t i = 0; i < c.captions.size(); ++i) {
            // The captions are not direct children of the layer, so labelText cannot find them.
            // They are reached through the ending's own list of set buttons, whose order is Home,
            // Play other, Review, Reset.
            auto layer = std::dynamic_pointer_cast<BXEnd>(screenLayer());
            ASSERT_TRUE(layer && layer->setButtons[i].caption);
            EXPECT_EQ(layer->setButtons[i].caption->text(), c.captions[i]);
        }
        EXPECT_EQ(buttonTitle(end_tags::watchAd), c.watchAd);
    }
}

// Compares the complete child list of the screen at each step, in order. A node left behind, added
// twice or added in a different order therefore fails, even where its text and position are right.
TEST_F(Ending, EveryStateWrittenOutNodeByNode) {
    prepareAsLoadingSceneDoes();
    // Small counts on purpose: the hint line reads "1 times", as the English text has no singular
    // form.
    seed(keys::touchCnt, 12);
    seed(keys::helpWatch, 1);
    enterEnding();
    const std::string shadow = " shadow 0,0,0,150 (1, -1)";
    // What the reveal never touches: background, "More Apps", the icons and the ad picture.
    const std::vector<std::string> always{
        "sprite roomEnd.jpg at (0, 0) anchor (0, 0) scale 0.853 z 0",
        "label \"More Apps\" Arial 25 at (90, 300) anchor (0.5, 0.5) z 0",
        "menu at (16, 200) anchor (0, 0) z 1",
        "button ad01en.jpg at (320, 996) anchor (0.5, 0.5) z 2 tag 0",
    };
    // Puts the nodes of a step after the fixed ones, which matches the order in which they join
    // the layer.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> lines = always;
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // Result lines and the review question share one style: the line height is one and a half
    // times the font size, so size 40 gives 60 and size 35 gives 52.5.
    auto line = [&](const std::string& text, int size, float y, int tag) {
        return "label \"" + text + "\" mplus-2c-regular.ttf " + std::to_string(size) + " width 500 line " +
               screen_layout::number(1.5f * static_cast<float>(size)) + shadow + " at (320, " + screen_layout::number(y) +
               ") anchor (0.5, 0.5) z 2 tag " + std::to_string(tag);
    };
    auto button = [](const std::string& title, int size, const char* box, const char* at, int tag) {
        return "button UI_slice01.png 9-slice " + std::string(box) + " \"" + title + "\" " + std::to_string(size) + " at " + at +
               " anchor (0.5, 0.5) z 2 tag " + std::to_string(tag);
    };
    // After the first frame no reveal step is due yet, so the fixed nodes are all there is.
    EXPECT_EQ(describeChildren(screenLayer()), always);
    // The icons hang from the menu, the third of the fixed nodes, hence index 2. They do not show
    // up in the layer's own list.
    const std::vector<std::string> icons = screen_layout::storeIconLines(storeIconCount, 88, 2);
    EXPECT_EQ(describeChildren(screenLayer()->children()[2]), icons);

    // In the result step the play time is read from the store, where the ending has put it, so the
    // expected line follows the time this run produced.
    wait(allShownSeconds);
    EXPECT_EQ(describeChildren(screenLayer()),
              with({
                  "label \"Congratulations！\" Arial-BoldItalicMT 70" + shadow + " at (320, 940) anchor (0.5, 1) z 2",
                  line("Thank you for playing!", 40, 750, 15),
                  line("Tap\u3000 ：12 times", 35, 630, 16),
                  line("Hint   ：1 times", 35, 570, 17),
                  line("play time：" + stringKey(keys::playtime), 35, 510, 18),
                  line("cleared !", 35, 450, 19),
                  "button sns1.png at (320, 360) anchor (0.5, 0.5) z 2 tag 9",
                  button("Next", 50, "640x90", "(320, 145)", 20),
              }));

    tap(next);
    wait(1.0);
    const std::string shareButton = "button sns1.png at (320, 360) anchor (0.5, 0.5) z 2 tag 9";
    const std::string congratulations = "label \"Congratulations！\" Arial-BoldItalicMT 70" + shadow + " at (320, 940) anchor (0.5, 1) z 2";
    // The title and the share button stay, while the thanks, the four result lines and Next have
    // made way for the question and its two answers.
    EXPECT_EQ(describeChildren(screenLayer()),
              with({
                  congratulations,
                  shareButton,
                  line(launchInfo()->askReview, 32, 1334 * 0.5f, 21),
                  button("Review", 32, "300x90", "(470, 145)", 22),
                  button("NO", 32, "300x90", "(170, 145)", 23),
              }));

    tap(no);
    wait(1.0);
    // The four set buttons show no title of their own here, because their caption and picture are
    // child nodes, compared one by one below.
    EXPECT_EQ(describeChildren(screenLayer()),
              with({
                  congratulations,
                  shareButton,
                  "button UI_slice01.png 9-slice 250x160 at (192, 700) anchor (0.5, 0.5) z 2 tag 10",
                  "button UI_slice01.png 9-slice 250x160 at (448, 700) anchor (0.5, 0.5) z 2 tag 11",
                  "button UI_slice01.png 9-slice 250x160 at (192, 530) anchor (0.5, 0.5) z 2 tag 12",
                  "button UI_slice01.png 9-slice 250x160 at (448, 530) anchor (0.5, 0.5) z 2 tag 13",
                  button("Watch Ad movie", 40, "640x90", "(320, 145)", 14),
              }));
    // Listed in the order of the tags, since the loop reaches each button as home + i.
    const std::pair<const char*, const char*> captionAndPicture[] = {
        {"Home", "s_home.png"}, {"Play other", "s_play_sq.png"}, {"Review", "review02.png"}, {"Reset", "reset02.png"}};
    for (int i = 0; i < endSetButtonCount; ++i) {
        SCOPED_TRACE(i);
        const auto& [caption, picture] = captionAndPicture[i];
        // Positions are relative to the button, which is 250 × 160: x = 125 centres both nodes,
        // with the picture above the caption.
        EXPECT_EQ(describeChildren(widget(end_tags::home + i)),
                  (std::vector<std::string>{"label \"" + std::string(caption) + "\" Arial 30" + shadow + " at (125, 45) anchor (0.5, 0.5) z 0",
                                            std::string("sprite ") + picture + " at (125, 100) anchor (0.5, 0.5) z 0"}));
    }
}

// Follows the steps by tags and checks two things along the way: which touches count as a press on
// Next, and that share works with the same text at each step.
TEST_F(Ending, NextAsksForAReviewAndTheShareButtonStaysThroughEveryStep) {
    prepareAsLoadingSceneDoes();
    enterEnding();
    wait(allShownSeconds);
    const std::string shared = "sendTweet|" + launchInfo()->tweetTextCleared + "|twitterImg_s.jpg|_imgTitle_en.png";

    // A touch that only ends on Next does nothing; one that begins on it acts, dragged off or not.
    loom::director().touchBegan({320, 60});
    // Next is 90 high around y = 145 and so spans 100 to 190. A touch begun at y = 60 starts below
    // it.
    loom::director().touchEnded(next);
    runFrames(1);
    ASSERT_TRUE(widget(end_tags::next));
    loom::director().touchBegan(next);
    loom::director().touchMoved({320, 60});
    loom::director().touchEnded({320, 60});
    runFrames(1);
    // The loop relies on the tags from the thanks to Next being consecutive: 15 for the thanks, 16
    // to 19 for the result lines, 20 for Next.
    for (int tag = end_tags::thankYou; tag <= end_tags::next; ++tag) EXPECT_FALSE(widget(tag)) << tag;
    for (int tag : {end_tags::reviewQuestion, end_tags::reviewYes, end_tags::reviewNo}) EXPECT_TRUE(widget(tag)) << tag;
    // Half the background picture's own height.
    EXPECT_FLOAT_EQ(widget(end_tags::reviewQuestion)->position().y, 1334 * 0.5f);

    host->take();
    tap(share);
    EXPECT_EQ(host->take(), std::vector<std::string>{shared});

    tap(no);
    // Declining the review changes the screen without any call to the host.
    EXPECT_TRUE(host->take().empty());
    for (int tag : {end_tags::reviewQuestion, end_tags::reviewYes, end_tags::reviewNo}) EXPECT_FALSE(widget(tag)) << tag;
    const std::pair<int, loom::Vec2> setButtons[] = {
        {end_tags::home, home}, {end_tags::playOther, playOther}, {end_tags::review, review}, {end_tags::reset, reset}};
    for (const auto& [tag, position] : setButtons) {
        ASSERT_TRUE(widget(tag)) << tag;
        EXPECT_FLOAT_EQ(widget(tag)->position().x, position.x);
        EXPECT_FLOAT_EQ(widget(tag)->position().y, position.y);
    }
    EXPECT_TRUE(widget(end_tags::watchAd));
    tap(share);
    EXPECT_EQ(host->take(), std::vector<std::string>{shared});
}

// Each button here hands over to something outside the game, so the ending has to stay in place
// for the player to come back to.
TEST_F(Ending, LinksAndTheVideoLeaveTheEndingAsItIs) {
    const std::string thisApp = std::string("openUrl|") + config::AndThisAppUrl;
    struct Case {
        const char* name;
        bool finalSet;  // through "no" first, else at the review request
        loom::Vec2 button;
        bool videoReady;
        std::vector<std::string> calls;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.name = "play other", .finalSet = true, .button = playOther, .videoReady = false,
         .calls = {std::string("openUrl|") + config::AndDeveloperUrl}},
        {.name = "review", .finalSet = true, .button = review, .videoReady = false, .calls = {thisApp}},
        {.name = "yes to the review", .finalSet = false, .button = yes, .videoReady = false, .calls = {thisApp}},
        {.name = "no video ready", .finalSet = true, .button = watchAdButton, .videoReady = false,
         .calls = {"unityAdsIsReady|rewardedVideo"}},
        {.name = "a video ready", .finalSet = true, .button = watchAdButton, .videoReady = true,
         .calls = {"unityAdsIsReady|rewardedVideo", "unityAdsShow|rewardedVideo"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        prepareAsLoadingSceneDoes();
        enterEnding();
        wait(allShownSeconds);
        // This stops at the review request. The case for "yes" taps there, while the others need
        // one more step to reach their button.
        tap(next);
        if (c.finalSet) tap(no);
        // Set before the tap, because the ending asks whether a video is ready when the button is
        // pressed.
        host->videoReady = c.videoReady;
        host->take();
        takeSounds();
        tap(c.button);
        EXPECT_EQ(host->take(), c.calls);
        // The click is heard once in each case, even where no video is ready and nothing else
        // happens.
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"play fClick_01.mp3"});
        // "yes" goes on to the final set, like "no".
        EXPECT_TRUE(widget(end_tags::home));
        EXPECT_FALSE(widget(end_tags::reviewYes));
        EXPECT_EQ(runningSceneName(), "end");
        // The scene's name alone could hide a change that has just begun, so the absence of a
        // transition is checked as well.
        EXPECT_EQ(loom::director().transition(), std::nullopt);
    }
}

// Home means giving up the finished play: progress goes, while settings and the keys outside the
// reset list stay.
TEST_F(Ending, HomeErasesEveryResetKeyAndTheNextStartIsANewGame) {
    prepareAsLoadingSceneDoes();
    // A value other than zero, so that a key left untouched cannot pass for an erased one.
    for (const char* key : keys::resetKeys) seed(key, 7);
    seedInventory({"p_knife.png", "p_memo1.png"});
    // This memo is not among the reset keys and must still hold 1 afterwards.
    seed(keys::itemMemo3, 1);
    const std::string titleImage = stringKey(keys::tweetTitleImg);
    enterEnding();
    reachTheFinalSet();

    host->take();
    tap(home);
    EXPECT_EQ(host->take(), std::vector<std::string>{"showInterstitial"});
    wait(1.0);
    ASSERT_EQ(runningSceneName(), "title");

    // Looking keys up in a copy of the store tells an erased key from one set to zero, which
    // reading its number would not.
    std::map<std::string, loom::StoredValue> store;
    for (auto& [key, value] : storeSnapshot()) store.emplace(key, value);
    for (const char* key : keys::resetKeys) EXPECT_FALSE(store.count(key)) << key;
    EXPECT_EQ(intKey(keys::arrPartsSize), 0);
    EXPECT_EQ(stringKey(keys::tweetTitleImg), titleImage);
    EXPECT_EQ(intKey(keys::itemMemo3), 1);

    // Starting from the title shows that the erased store really leads to a new game: first room,
    // first direction, how-to on show and an empty inventory.
    tap(startButton());
    wait(1.0);
    ASSERT_TRUE(runningGame());
    EXPECT_EQ(runningGame()->room(), 0);
    EXPECT_EQ(runningGame()->direction(), 0);
    EXPECT_TRUE(runningGame()->childByName("howto"));
    EXPECT_TRUE(saved().getPartsArray().empty());
}

// Reset goes straight to a new game without passing the title, and so asks before it erases
// anything.
TEST_F(Ending, ResetAsksFirstThenStartsAFreshGameScene) {
    prepareAsLoadingSceneDoes();
    // The how-to is marked as done first, so its return in the fresh game shows that reset has
    // cleared that too.
    skipHowTo();
    seed(keys::lastRroomID, 5);
    seed(keys::touchCnt, 300);
    seed(keys::k32Clear, 1);
    seedInventory({"p_drone.png"});
    enterEnding();
    reachTheFinalSet();

    tap(reset);
    loom::Ref<loom::Node> confirm = screenLayer()->childByName("confirm");
    ASSERT_TRUE(confirm);
    // Far above the ending's own widgets, which lie at 2 or lower, so the confirmation covers them
    // all.
    EXPECT_EQ(confirm->zOrder(), 100);
    // Kept to prove that asking and then declining leave the store exactly as it was.
    const auto before = storeSnapshot();
    host->take();
    tap(review);  // under the confirmation's cover
    // The "no" point, (210, 458), also lies within the Review button below, which spans 67 to 317
    // across and 450 to 610 up. The empty list of calls shows that the tap did not pass through.
    tap(confirmNo);
    EXPECT_TRUE(host->take().empty());
    EXPECT_FALSE(screenLayer()->childByName("confirm"));
    EXPECT_EQ(storeSnapshot(), before);
    // With the confirmation gone, the same point opens the link again, so the earlier silence was
    // due to the cover.
    tap(review);
    EXPECT_EQ(host->take(), std::vector<std::string>{std::string("openUrl|") + config::AndThisAppUrl});

    tap(reset);
    tap(confirmYes);
    EXPECT_EQ(host->take(), std::vector<std::string>{"showInterstitial"});
    wait(1.0);
    ASSERT_EQ(runningSceneName(), "game");
    BXGame* fresh = runningGame();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->room(), 0);
    EXPECT_TRUE(fresh->childByName("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);
    EXPECT_EQ(intKey(keys::k32Clear), 0);
    EXPECT_TRUE(saved().getPartsArray().empty());
}

// The height has to be set before the ending is created, as that is when the picture is placed or
// left out.
TEST_F(Ending, AShortScreenHasNoAdPicture) {
    useScreenHeight(960);
    prepareAsLoadingSceneDoes();
    enterEnding();
    EXPECT_FALSE(widget(end_tags::adPicture));
    host->take();
    // The place where the picture would be, 140 below the top of this screen. Nothing may answer
    // there.
    tap({320, 960 - 140});
    EXPECT_TRUE(host->take().empty());
}

}  // namespace
