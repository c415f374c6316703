// The hint screen, reached from the settings menu or built directly over a saved game.
#include <limits>

#include "ScreenLayout.h"
#include "ScreensHarness.h"
#include "loom/Label.h"
#include "screens/BXHelpView.h"
#include "screens/HintStages.h"
#include "tg_config.h"

namespace {

// Opens the hint screen over a saved game and checks what is shown and which page is opened. Both
// depend on the progress flags in the store, so flags are seeded before the screen is created.
class Hint : public ScreensHarness {
protected:
    // On a 640 × 1136 screen with the 100-unit banner band.
    static constexpr loom::Vec2 menuHint{192, 750};
    // The top row lies at nine tenths of the height less the banner band: 1022.4 − 100 = 922.4.
    static constexpr loom::Vec2 close{576, 1136 * 0.9f - 100}, walkthrough{320, 150};

    // The address the walkthrough button opens for a stage ("07"): the game's own page, or
    // the studio's site where the build names one.
    static std::string page(const std::string& stage) {
        // Follows the setting of the build, so the tests hold with either kind of address. With an
        // empty endpoint, "07" gives "walkthrough/07/index.html".
        const std::string endpoint = config::walkthroughEndpoint;
        if (endpoint.empty()) return "walkthrough/" + stage + "/index.html";
        return endpoint + "/walk/tessel_grove/tessel_grove/" + stage + "/";
    }

    void openHintScreen() {
        // Replaces a running scene or starts the first one, so a test can open the screen again
        // for each of its cases.
        if (loom::director().runningScene()) loom::director().replaceScene(BXHelpView::createScene(saved(), launchInfo()));
        else loom::director().runWithScene(BXHelpView::createScene(saved(), launchInfo()));
        runFrames(1);
    }
    // The hint text label, once it is shown.
    static loom::Ref<loom::Label> hintLabel() { return findLabel(screenLayer(), "mplus-2c-regular.ttf"); }
    // Searches the whole tree, depth first, because the labels hang from the backdrop and not from
    // the layer. The font tells the hint from the title, and null means that no such label is
    // there yet.
    static loom::Ref<loom::Label> findLabel(const loom::Ref<loom::Node>& root, std::string_view font) {
        if (!root) return nullptr;
        for (const loom::Ref<loom::Node>& child : root->children()) {
            if (auto label = std::dynamic_pointer_cast<loom::Label>(child); label && label->font() == font) return label;
            if (auto found = findLabel(child, font)) return found;
        }
        return nullptr;
    }
};

// Covers the whole visit: from the menu to the hint, two looks at the walkthrough and back into
// the same room.
TEST_F(Hint, FromTheMenuTheHintShowsAfterItsPauseAndOnlyWalkthroughTapsCount) {
    skipHowTo();
    seed(keys::lastRroomID, 1);
    seed(keys::helpWatch, 3);
    openSettings();
    tap(menuHint);
    ASSERT_EQ(runningSceneName(), "hint");
    // Opening the screen is free; the count still has its seeded value.
    EXPECT_EQ(intKey(keys::helpWatch), 3);

    // Checks just short of the pause and then at its end, which pins the delay to within a tenth
    // of a second.
    wait(hintTextDelaySeconds - 0.1);
    EXPECT_FALSE(hintLabel());
    wait(0.1);
    ASSERT_TRUE(hintLabel());
    EXPECT_EQ(hintLabel()->text(), "Number of chocolate and dish color");

    host->take();
    takeSounds();
    tap({320, 600});  // the screen between the buttons
    tap(walkthrough);
    tap(walkthrough);
    // 3 + 2 = 5: the two walkthrough taps count, the one between the buttons does not.
    EXPECT_EQ(intKey(keys::helpWatch), 5);
    const std::string opened = "showWeb|" + page("01") + "|Walkthrough";
    EXPECT_EQ(host->take(), (std::vector<std::string>{opened, opened}));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"play fClick_01.mp3", "play fClick_01.mp3"}));

    tap(close);
    wait(0.2);
    ASSERT_EQ(runningSceneName(), "game");
    EXPECT_EQ(runningGame()->room(), 1);
    EXPECT_EQ(intKey(keys::helpWatch), 5);
    // Closing the screen asks nothing of the host.
    EXPECT_TRUE(host->take().empty());
}

// The count is a plain int, and adding one to its largest value would overflow, so it has to stay
// there.
TEST_F(Hint, TheWalkthroughCountStopsAtItsLimit) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        int saved, afterOne;
    };
    // One below the limit still goes up and the limit itself stays. A negative saved count is
    // raised like any other, from -3 to -2.
    for (const Case c : {Case{0, 1}, Case{most - 1, most}, Case{most, most}, Case{-3, -2}}) {
        SCOPED_TRACE(c.saved);
        skipHowTo();
        seed(keys::helpWatch, c.saved);
        openHintScreen();
        wait(hintTextDelaySeconds);
        tap(walkthrough);
        EXPECT_EQ(intKey(keys::helpWatch), c.afterOne);
    }
}

// The hint is added by a delayed step, and the player may leave while that is still waiting.
TEST_F(Hint, ClosingWithinThePauseLeavesBeforeTheHintShows) {
    skipHowTo();
    openHintScreen();
    wait(1.0);
    tap(close);
    EXPECT_FALSE(hintLabel());
    // Runs past the moment at which the hint was due, so a delayed step that outlived its screen
    // would come to light here.
    wait(hintTextDelaySeconds);
    ASSERT_EQ(runningSceneName(), "game");
    EXPECT_EQ(intKey(keys::helpWatch), 0);
    EXPECT_TRUE(host->take().empty());
}

// The stages are checked in a fixed order: the thirteen flags of the first list, then the battery
// as stage 14, then the ten of the second list, 24 in all. The first one unset decides both the
// hint and the page, whatever is set after it.
TEST_F(Hint, TheFirstStageWhoseFlagIsUnsetIsTheHintAndThePage) {
    // clang-format off: a table laid out by hand
    const std::vector<const char*> firstThirteen{
        keys::k01pictureUnlock, keys::k01lightOn, keys::k01Open, keys::k13doorLOpen, keys::k10ROpen,
        keys::d13BulbOpen, keys::k13doorRROpen, keys::k13rangeOn, keys::k13doorRLOpen, keys::k10LOpen,
        keys::k31LUnlock, keys::k31Flowered, keys::k31RUnlock,
    };
    // clang-format on
    // clang-format off: a table laid out by hand
    const std::vector<const char*> fromFifteen{
        keys::k51btnSet, keys::k50doorUnlock, keys::itemParts2, keys::k61RDUnlock, keys::k61RUnlock,
        keys::k61LUnlock, keys::k61LDUnlock, keys::k61SideUnlock, keys::k32PartsCorrect, keys::k32Clear,
    };
    // clang-format on
    auto join = [](std::vector<const char*> a, const std::vector<const char*>& b) {
        // The first list is taken by value, so appending changes a copy and the shared lists stay
        // usable for other cases.
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // With the first six flags set, the seventh stage is the one to show, so the page is "07".
    // With all of them set the hint is empty and the page falls back to "01".
    struct Case {
        const char* name;
        std::vector<const char*> finished;
        int value;  // what each finished flag holds
        loom::Language language;
        std::string hint, page, webTitle;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.name = "fresh game", .finished = {}, .value = 1, .language = loom::Language::english,
         .hint = "Number of chocolate and dish color", .page = "01", .webTitle = "Walkthrough"},
        {.name = "a flag holding 2 counts as set", .finished = {keys::k01pictureUnlock}, .value = 2, .language = loom::Language::english,
         .hint = "Character of a mug", .page = "02", .webTitle = "Walkthrough"},
        {.name = "stage 14 unset, later ones set", .finished = join(firstThirteen, fromFifteen), .value = 1,
         .language = loom::Language::english, .hint = "How to take something glittery?", .page = "14", .webTitle = "Walkthrough"},
        {.name = "the battery picked up", .finished = join(firstThirteen, {keys::itemLithiumBattery}), .value = 1,
         .language = loom::Language::japanese, .hint = "引出のスイッチを起動させるには？", .page = "15", .webTitle = "答え"},
        {.name = "every stage done", .finished = join(join(firstThirteen, {keys::itemLithiumBattery}), fromFifteen), .value = 1,
         .language = loom::Language::english, .hint = "", .page = "01", .webTitle = "Walkthrough"},
        {.name = "japanese, stage 7", .finished = {firstThirteen.begin(), firstThirteen.begin() + 6}, .value = 1,
         .language = loom::Language::japanese, .hint = "ガリレオ温度計の玉の位置", .page = "07", .webTitle = "答え"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        useLanguage(c.language);
        for (const char* flag : c.finished) seed(flag, c.value);
        openHintScreen();
        // The title for the web page is ready as soon as the screen opens, before the pause has
        // run.
        EXPECT_EQ(launchInfo()->hintTitle, c.webTitle);
        wait(hintTextDelaySeconds);
        // The label is added even when its text is empty, as it is once every stage is done.
        ASSERT_TRUE(hintLabel());
        EXPECT_EQ(hintLabel()->text(), c.hint);

        host->take();
        tap(walkthrough);
        EXPECT_EQ(host->take(), std::vector<std::string>{"showWeb|" + page(c.page) + "|" + c.webTitle});
        EXPECT_EQ(intKey(keys::helpWatch), 1);
    }
}

// Tests the address functions directly, without a screen, so that both kinds of endpoint are
// covered whatever the build has set.
TEST(WalkthroughAddress, IsTheGamesOwnPageWithoutAnEndpointAndTheSitesPageWithOne) {
    struct Case {
        int stage;
        const char* endpoint;
        const char* address;
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.stage = 7, .endpoint = "", .address = "walkthrough/07/index.html"},
        {.stage = 1, .endpoint = "", .address = "walkthrough/01/index.html"},
        {.stage = 24, .endpoint = "", .address = "walkthrough/24/index.html"},
        {.stage = 0, .endpoint = "", .address = "walkthrough/01/index.html"},  // every stage done
        {.stage = 25, .endpoint = "", .address = "walkthrough/01/index.html"},
        {.stage = -3, .endpoint = "", .address = "walkthrough/01/index.html"},
        {.stage = 7, .endpoint = "https://studio.example.org", .address = "https://studio.example.org/walk/tessel_grove/tessel_grove/07/"},
        {.stage = 12, .endpoint = "http://127.0.0.1:8080", .address = "http://127.0.0.1:8080/walk/tessel_grove/tessel_grove/12/"},
        {.stage = 0, .endpoint = "https://studio.example.org", .address = "https://studio.example.org/walk/tessel_grove/tessel_grove/01/"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " at \"" + c.endpoint + "\"");
        // Stages 1 to 24 are written with two digits. Anything outside that range, such as 0, 25
        // or -3, leads to page 01.
        EXPECT_EQ(walkthroughUrl(c.stage, c.endpoint), c.address);
    }
    // The page alone, with no endpoint involved, is the same as the address for an empty endpoint.
    EXPECT_EQ(walkthroughPage(7), "walkthrough/07/index.html");
}

// Compares the node lists before and after the pause, on a tall and on a short screen.
TEST_F(Hint, TheScreenInBothLanguagesWithItsHintAddedAfterThePause) {
    struct Case {
        loom::Language language;
        float height;
        const char* title;
        const char* walkthrough;
        const char* hint;
        // At 1136 the band is taken off: 1022.4 − 100 = 922.4. At 960 the expected row is the full
        // 864, nine tenths of the height with nothing taken off.
        const char* topRow;  // h × 0.9 − the banner band
        const char* hintY;   // h × 0.45
    };
    // clang-format off: a table laid out by hand
    const Case cases[] = {
        {.language = loom::Language::english, .height = 1136, .title = "Hint", .walkthrough = "Watch Walkthrough",
         .hint = "Number of chocolate and dish color", .topRow = "922.4", .hintY = "511.2"},
        {.language = loom::Language::japanese, .height = 1136, .title = "ヒント", .walkthrough = "答えを見る",
         .hint = "チョコの数と皿の色", .topRow = "922.4", .hintY = "511.2"},
        {.language = loom::Language::english, .height = 960, .title = "Hint", .walkthrough = "Watch Walkthrough",
         .hint = "Number of chocolate and dish color", .topRow = "864", .hintY = "432"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.topRow);
        startOver(c.height);
        useLanguage(c.language);
        openHintScreen();
        const std::string height = screen_layout::number(c.height);
        // The layer holds a single child, the black backdrop that fills the screen. Everything
        // else is attached to that.
        EXPECT_EQ(describeChildren(screenLayer()),
                  std::vector<std::string>{"colorLayer 640x" + height + " at (0, 0) anchor (0, 0) colour 0,0,0 z 1"});
        const loom::Ref<loom::Node> backdrop = screenLayer()->children().front();
        std::vector<std::string> lines{
            std::string("label \"") + c.title + "\" Arial-BoldMT 50 at (320, " + c.topRow + ") anchor (0.5, 0.5) z 0",
            std::string("button UI_slice03.png 9-slice 640x100 \"") + c.walkthrough + "\" 40 at (320, 150) anchor (0.5, 0.5) z 0 tag 1",
            std::string("button _btnClose.png at (576, ") + c.topRow + ") anchor (0.5, 0.5) z 0 tag 0",
        };
        EXPECT_EQ(describeChildren(backdrop), lines);
        wait(hintTextDelaySeconds);
        // The hint joins at the end of the same list, so the second comparison also shows that the
        // pause has changed nothing else.
        lines.push_back(std::string("label \"") + c.hint + "\" mplus-2c-regular.ttf 40 width 500 height 500 line 150 at (320, " + c.hintY +
                        ") anchor (0.5, 0.5) z 0");
        EXPECT_EQ(describeChildren(backdrop), lines);
    }
}

TEST_F(Hint, JapaneseScreenTexts) {
    useLanguage(loom::Language::japanese);
    openHintScreen();
    const loom::Ref<loom::Node> layer = screenLayer();
    // Each find is asserted before its text is read, as a missing widget gives null.
    ASSERT_TRUE(findLabel(layer, "Arial-BoldMT"));
    EXPECT_EQ(findLabel(layer, "Arial-BoldMT")->text(), "ヒント");
    ASSERT_TRUE(findButton(layer, "UI_slice03.png"));
    EXPECT_EQ(findButton(layer, "UI_slice03.png")->title(), "答えを見る");
}

}  // namespace
