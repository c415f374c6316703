// The game scene's set-up, play time, touch gate, message bar and banner.
#include <limits>
#include <map>

#include "GameHarness.h"
#include "platform/BXNative.h"
#include "registry/Ids.h"

namespace {

// Builds the game scene over a prepared store, plays a few taps or frames, and compares what the
// scene shows with what the store then holds. Most tests keep one order: seed the saved keys, call
// enterGame(), tap or wait, then read view() and intKey(). Entry itself rewrites some keys, so a
// state meant to act on the running scene is seeded after it. Tests that loop over a table enter a
// new scene for each row but keep the store unless they replace it, so a row finds whatever it
// does not seed over. The PlayClock test needs neither scene nor store and drives a clock alone.
class GameShell : public GameHarness {};

constexpr const char* welcomeEn = "Let's examine various places.";

// The store is empty here, so continuePlay reads 0 and entry opens the how-to. The second entry
// builds a new scene over the same store, where the flag is now 1.
TEST_F(GameShell, FirstEntryShowsTheHowToOnceAndItSwallowsTaps) {
    BXGame& entered = enterGame();

    loom::Ref<loom::Node> howTo = layerChild("howto");
    ASSERT_TRUE(howTo);
    EXPECT_EQ(howTo->zOrder(), z_order::modalLayer);
    // The flag is already 1 while the how-to is still open: entry stores it, not the close button.
    // A player who leaves before closing the how-to is not shown it again.
    EXPECT_EQ(intKey(keys::continuePlay), 1);
    EXPECT_EQ(entered.room(), 0);
    EXPECT_EQ(entered.direction(), 0);
    EXPECT_EQ(view().picture, "00_00.jpg");
    EXPECT_EQ(view().message, welcomeEn);

    // The tap lands on the how-to, not on the table hotspot underneath; its close button ends it.
    tapHotspot(detail_id::table);
    // Both keys still at 0 show that the tap never reached the game's own tap handling, which
    // would have counted it.
    EXPECT_TRUE(layerChild("howto"));
    EXPECT_EQ(intKey(keys::touchCnt), 0);
    EXPECT_EQ(intKey(keys::lastTag), 0);
    // On the 1136-unit screen this is the point (576, 922.4). It depends on the height chosen in
    // SetUp, so a test on another screen needs its own numbers.
    tap({640 * 0.9f, 1136 * 0.9f - 100});
    EXPECT_FALSE(layerChild("howto"));

    enterGame();
    EXPECT_FALSE(layerChild("howto"));
}

// Seeds the keys that a session killed in the middle of an event or close-up would leave set.
// Entry has to reset them, since a noTouch left at 1 would drop every turn and hotspot tap from
// then on.
TEST_F(GameShell, EntryClearsWhatAnInterruptedSessionLeftBehind) {
    skipHowTo();
    seed(keys::noTouch, 1);
    seed(keys::isModalPartsShow, 1);
    seed(keys::showingParts, "p_knife.png");
    seed(keys::selectedParts, "p_knife.png");
    seed(keys::newRoom, "d00table.jpg");
    seed(keys::pastRoom, "00_00.jpg");
    seed(keys::lastRroomID, 1);
    seed(keys::lastDirID, 2);

    BXGame& entered = enterGame();
    EXPECT_EQ(intKey(keys::noTouch), 0);
    EXPECT_EQ(intKey(keys::isModalPartsShow), 0);
    EXPECT_EQ(stringKey(keys::showingParts), "");
    EXPECT_EQ(stringKey(keys::selectedParts), "");
    EXPECT_EQ(stringKey(keys::pastRoom), "");
    // The position is kept while the rest is cleared: room 1 and direction 2 give 12.jpg, not the
    // d00table.jpg seeded as newRoom.
    EXPECT_EQ(view().picture, "12.jpg");
    EXPECT_EQ(entered.selectedSlot(), noSlot);
    EXPECT_EQ(entered.showingSlot(), noSlot);

    // Taps work at once.
    tapButton(leftTag);
    // A count of 1 and a turn from direction 2 to 1 prove that the gates are really open, not just
    // that their keys read 0.
    EXPECT_EQ(intKey(keys::touchCnt), 1);
    EXPECT_EQ(entered.direction(), 1);
}

TEST_F(GameShell, APositionOutsideTheHouseRestartsAtTheEntrance) {
    // Each pair has one bad half: rooms 7 and -1, directions 4 and -1. The good half is not kept
    // either: {1, 4} lands at room 0, direction 0, not at room 1.
    const std::pair<int, int> damaged[] = {{7, 0}, {-1, 2}, {1, 4}, {3, -1}};
    for (const auto& [room, dir] : damaged) {
        // The trace is one number per pair: 70, -8, 14 and 29.
        SCOPED_TRACE(room * 10 + dir);
        // A new store for each pair, so the position that the previous entry left behind cannot
        // stand in for the one under test.
        freshStore();
        skipHowTo();
        seed(keys::lastRroomID, room);
        seed(keys::lastDirID, dir);
        BXGame& entered = enterGame();
        EXPECT_EQ(entered.room(), 0);
        EXPECT_EQ(entered.direction(), 0);
        EXPECT_EQ(view().picture, "00_00.jpg");
    }
}

TEST_F(GameShell, TapsWhileAnEventRunsOrACloseUpIsOpenAreDroppedUncounted) {
    // Both passes share one store. The first leaves noTouch at 1, and the second entry clears it,
    // so the second pass tests isModalPartsShow alone.
    for (const char* gate : {keys::noTouch, keys::isModalPartsShow}) {
        SCOPED_TRACE(gate);
        skipHowTo();
        // Starting from 7 and not 0 lets the test tell an untouched count from one that was reset.
        seed(keys::touchCnt, 7);
        BXGame& entered = enterGame();
        // Raised only after entry, because entering sets both gates back to 0.
        seed(gate, 1);

        tapButton(leftTag);
        tapHotspot(detail_id::table);
        // Half a second of frames, so that a view change delayed by the tap would show up too.
        wait(0.5);
        EXPECT_EQ(intKey(keys::touchCnt), 7);
        EXPECT_EQ(entered.direction(), 0);
        EXPECT_EQ(entered.viewKind(), ViewKind::main);
        EXPECT_EQ(view().picture, "00_00.jpg");
        EXPECT_EQ(intKey(keys::lastTag), 0);
    }

    // The same while a real event plays (the tape cut locks input for a second).
    freshStore();
    skipHowTo();
    BXGame& entered = enterGame();
    // Unlike the seeded gates above, the event raises noTouch itself and must lower it again when
    // it is over.
    entered.playEvent(events::tapeCut);
    tapButton(leftTag);
    tapHotspot(detail_id::table);
    EXPECT_EQ(intKey(keys::touchCnt), 0);
    EXPECT_EQ(entered.direction(), 0);
    // The two dropped taps ran one frame each, so with these 60 frames 62 have passed since the
    // event began, just over its second.
    wait(1.0);
    EXPECT_EQ(intKey(keys::noTouch), 0);
    tapButton(backTag);
    // The count is 1 and not 3: the dropped taps are neither counted late nor replayed once input
    // opens.
    EXPECT_EQ(intKey(keys::touchCnt), 1);
}

// With 2 taps saved, the tap makes 3 and brings the tip about the button above; 3 becomes 4 and
// asks for a careful search; 4 becomes 5 and empties the bar. An empty message is thus a result of
// its own, not a bar left alone.
TEST_F(GameShell, TheBackButtonRotatesTheIdleMessageByTheCountedTap) {
    struct Case {
        int countBefore;
        loom::Language language;
        const char* message;
    };
    const Case cases[] = {
        {.countBefore = 2, .language = loom::Language::english, .message = "It seems to can see a tip from the button above"},
        {.countBefore = 3, .language = loom::Language::english, .message = "Let's search carefully"},
        {.countBefore = 4, .language = loom::Language::english, .message = ""},
        {.countBefore = 2, .language = loom::Language::japanese, .message = "上のボタンからヒントが見られるみたいだ"},
        {.countBefore = 3, .language = loom::Language::japanese, .message = "隅々まで探してみよう。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countBefore);
        useLanguage(c.language);
        skipHowTo();
        // The rows share a store, so the count and the position are written again each time;
        // otherwise a row would start from the count the last one reached.
        seed(keys::touchCnt, c.countBefore);
        // Room 1, direction 0 is a main view whose button row shows the back button, which the
        // entrance view lacks.
        seed(keys::lastRroomID, 1);
        seed(keys::lastDirID, 0);
        enterGame();

        tapButton(backTag);
        EXPECT_EQ(intKey(keys::touchCnt), c.countBefore + 1);
        EXPECT_EQ(view().message, c.message);
    }
}

TEST_F(GameShell, WelcomeMessageFollowsTheDeviceLanguage) {
    // Set before entering, because the welcome text is put on the bar during entry.
    useLanguage(loom::Language::japanese);
    skipHowTo();
    enterGame();
    EXPECT_EQ(view().message, "色んなところを調べてみよう。");
}

// The scene is handed its saved game: nothing of it goes to the store the director holds.
TEST_F(GameShell, PlaysOnTheStoreItWasHandedAndNoOther) {
    loom::MemorySettingsStore handed;
    handed.setInt(keys::continuePlay, 1);
    handed.setInt(keys::totalSecond, 40);
    handed.setInt(keys::lastRroomID, 1);
    // The scene goes straight to the director and not through enterGame(), so the harness holds no
    // scene: game() and view() would throw here, and the test reads only the two stores.
    loom::director().runWithScene(BXGame::createScene(BXData(handed), launchInfo()));
    wait(1.5);

    // 40 saved seconds and 1.5 played make 41.5, stored as 41. The half second keeps the result
    // clear of either neighbour.
    EXPECT_EQ(handed.getInt(keys::totalSecond), 41);
    EXPECT_EQ(handed.getInt(keys::lastRroomID), 1);
    EXPECT_EQ(intKey(keys::totalSecond), 0);
    // Counts all the entries of the director's store, so a stray write under a key this test does
    // not name fails it too.
    int directorKeys = 0;
    loom::director().settings().forEach([&](const std::string&, const loom::StoredValue&) { ++directorKeys; });
    EXPECT_EQ(directorKeys, 0);
    // The scene dies before the store it plays on.
    freshStart();
}

TEST_F(GameShell, PlayTimeCountsEveryFrameFromTheSavedSeconds) {
    skipHowTo();
    seed(keys::totalSecond, 100);
    enterGame();
    wait(2.5);
    EXPECT_EQ(intKey(keys::totalSecond), 102);
    // The launch's clock keeps the fraction while the store gets whole seconds only. The frame run
    // by enterGame() adds about 0.017 to the 2.5 waited, and the tolerance of 0.05 is three frames
    // wide.
    EXPECT_NEAR(launchInfo()->playSecond.seconds(), 102.5, 0.05);
}

// Both numbers stop at the largest int, because adding past it is undefined in C++. The row from
// most - 1 takes the last step to the limit, and the row from most stays on it.
TEST_F(GameShell, TapCountAndPlayTimeStopAtTheirLimitsAndReadDamagedValuesSafely) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        // The two columns do not affect each other; a row pairs them only to save an entry.
        // Negative values differ: -5 taps become -4, while -1 seconds start from 0 and reach 1.
        int savedTaps, tapsAfterOne;
        int savedSeconds, secondsAfterOne;
    };
    constexpr Case cases[]{
        {0, 1, 0, 1},
        {41, 42, 59, 60},
        {most - 1, most, most - 1, most},
        {most, most, most, most},
        // Damaged: a negative tap count still counts on; negative seconds are no play yet.
        {-5, -4, -1, 1},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::min(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.savedTaps) + " taps, " + std::to_string(c.savedSeconds) + " s");
        skipHowTo();
        seed(keys::touchCnt, c.savedTaps);
        seed(keys::totalSecond, c.savedSeconds);
        enterGame();
        tapButton(leftTag);
        // With the frames of the entry and the tap this makes 62, about 1.03 s, so exactly one
        // whole second is added.
        wait(1.0);
        EXPECT_EQ(intKey(keys::touchCnt), c.tapsAfterOne);
        EXPECT_EQ(intKey(keys::totalSecond), c.secondsAfterOne);
    }
}

TEST_F(GameShell, AStoreThatCannotKeepProgressIsNamedAtTheTopInTheDeviceLanguage) {
    struct Case {
        loom::Language language;
        bool keepsProgress;
        const char* notice;  // nullptr: none shown
    };
    constexpr Case cases[]{
        {loom::Language::english, true, nullptr},
        {loom::Language::english, false, "Progress cannot be saved: it is lost when the game ends."},
        {loom::Language::japanese, false, "進行を保存できません。終了すると失われます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice ? c.notice : "kept");
        loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>(c.keepsProgress));
        useLanguage(c.language);
        // Has to follow setSettings(): seeding writes to the store the director holds at that
        // moment, and a flag written earlier would be lost with the old store.
        skipHowTo();
        enterGame();
        // The cast gives null for a missing child and also for a child that is no label.
        const auto notice = std::dynamic_pointer_cast<loom::Label>(layerChild(unsavedNoticeName));
        if (!c.notice) {
            EXPECT_FALSE(notice);
            continue;
        }
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->text(), c.notice);
        // The how-to and the settings layer lie at modalLayer, so the notice stays readable above
        // both.
        EXPECT_GT(notice->zOrder(), z_order::modalLayer);
        // The lower edge is above 1096, which places the whole notice in the top 40 units of the
        // screen.
        EXPECT_GT(notice->worldBounds().minY(), 1136 - 40);
    }
}

TEST(PlayClock, CountsEveryFrameExactlyFarBeyondTenThousandHours) {
    constexpr int tenThousandHours = 10'000 * 3600;
    struct Case {
        int startSeconds;
        double step;
        // The float 1/60 is slightly larger than the true value, so 3600 steps come to a hair over
        // 60 seconds and the whole part is 60, not 59.
        int steps;
        // A finite step too large for an int, such as 1e300, fills the clock to its limit. A
        // negative, NaN or infinite step is ignored, so a clock started at 5 still reads 5 after
        // three of them.
        int expectedWhole;
    };
    // The game's own frame step is the float 1/60 it hands to updates.
    const double frame = static_cast<float>(1.0 / 60);
    // clang-format off: a table laid out by hand
    const Case cases[]{
        {0, frame, 3600, 60},
        {16'560, frame, 3600, 16'620},  // 4.6 hours, where a float began to drift
        {524'288, frame, 3600, 524'348},  // 145.6 hours, where a float stopped
        {tenThousandHours, frame, 3600, tenThousandHours + 60},
        {tenThousandHours, frame, 60 * 3600, tenThousandHours + 3600},
        {std::numeric_limits<int>::max() - 1, 1.0, 5, std::numeric_limits<int>::max()},
        {0, 1e300, 1, std::numeric_limits<int>::max()},
        {5, -1.0, 3, 5},
        {5, std::numeric_limits<double>::quiet_NaN(), 3, 5},
        {5, std::numeric_limits<double>::infinity(), 3, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startSeconds) + " + " + std::to_string(c.steps) + " x " + std::to_string(c.step));
        PlayClock clock;
        clock.restart(c.startSeconds);
        // Stepped one by one, as frames arrive, so that rounding errors add up the way they would
        // in play; one multiplied step would hide them.
        for (int i = 0; i < c.steps; ++i) clock.advance(c.step);
        EXPECT_EQ(clock.wholeSeconds(), c.expectedWhole);
        EXPECT_GE(clock.seconds(), clock.wholeSeconds());
        // Holds at the limit as well: after the 1e300 step seconds() itself has stopped there, not
        // just its whole part.
        EXPECT_LT(clock.seconds() - clock.wholeSeconds(), 1.0);
    }
}

TEST_F(GameShell, AStillRoomWaitsOnlyForTheNextWholeSecondOfPlayTime) {
    skipHowTo();
    seed(keys::totalSecond, 100);
    BXGame& game = enterGame();
    wait(0.25);
    const double due = game.secondsToNextUpdate();
    // The entry frame and 0.25 s leave about 0.733 s to the next whole second, inside the
    // tolerance around 0.75.
    EXPECT_NEAR(due, 0.75, 0.05);
    // The director takes the nearest wish of all that runs, so equality shows that nothing else in
    // a still room asks for an earlier step.
    EXPECT_DOUBLE_EQ(loom::director().secondsToNextStep(), due);
    // A window that slept steps the time slept at once: short of the second nothing is saved.
    loom::director().drawFrame(due - 0.01);
    EXPECT_EQ(intKey(keys::totalSecond), 100);
    loom::director().drawFrame(game.secondsToNextUpdate());
    // The step was exactly the time the game asked for. Were that a hair too short, the store
    // would still say 100 and the sleeping window would wake for nothing.
    EXPECT_EQ(intKey(keys::totalSecond), 101);
}

TEST_F(GameShell, AStoreFileKeepsPositionPlayTimeAndTheHowToAcrossARestart) {
    // Comes before any seed, since it replaces the store that seeds are written to.
    useSqliteStore();
    seed(keys::lastRroomID, 1);
    enterGame();
    tap({640 * 0.9f, 1136 * 0.9f - 100});  // the how-to's close button
    tapButton(rightTag);
    wait(0.25);
    tapButton(rightTag);
    wait(2.0);

    // Drops the scene and reopens the file, so everything read below comes from the disk and not
    // from memory.
    restartApp();
    BXGame& resumed = enterGame();
    EXPECT_FALSE(layerChild("howto"));
    EXPECT_EQ(resumed.room(), 1);
    EXPECT_EQ(resumed.direction(), 0);
    EXPECT_EQ(view().picture, "10.jpg");
    // The two right turns end at direction 0 again, so the count is what shows they were taken.
    // The tap that closed the how-to is not in it.
    EXPECT_EQ(intKey(keys::touchCnt), 2);
    // The frames of the entry and the taps, 0.25 s and 2.0 s make about 2.3 s, stored as 2.
    EXPECT_EQ(intKey(keys::totalSecond), 2);
}

// Takes the place of the platform behind BXNative: it records the links opened and ignores the
// other calls. It reports no ad as ready.
class RecordingHost : public BXHost {
public:
    std::vector<std::string> opened;
    void showInterstitial() override {}
    void sendTweet(const char*, const char*, const char*) override {}
    // Copies the text into a string, so the record does not depend on how long the caller's
    // pointer stays valid.
    void openUrl(const char* url) override { opened.emplace_back(url); }
    void showWeb(const char*, const char*) override {}
    void unityAdsInitialize(const char*, bool) override {}
    bool unityAdsIsReady(const char*) override { return false; }
    void unityAdsShow(const char*) override {}
    void createAdViewTop(const char*, const char*, bool) override {}
};

// Positions of everything on the game layer but the banner, by tag and name.
std::map<std::pair<int, std::string>, loom::Vec2> furniture(const BXGame& game) {
    // Keyed by tag and name together, since untagged children may differ only by name. Two
    // children alike in both would leave one entry, the later one.
    std::map<std::pair<int, std::string>, loom::Vec2> placed;
    for (const auto& child : game.children())
        if (child->tag() != bannerTag) placed[{child->tag(), child->name()}] = child->position();
    return placed;
}

TEST_F(GameShell, BannerOnlyOnScreensTallerThan960AndItOpensTheStoreLink) {
    // 960 itself is the limit: at exactly this height there is no banner yet.
    useScreenHeight(960);
    skipHowTo();
    // The positions are copied out, so they outlast this scene, which the next enterGame()
    // replaces.
    const auto shortScreen = furniture(enterGame());
    EXPECT_FALSE(game().childByTag(bannerTag));

    auto host = std::make_shared<RecordingHost>();
    BXNative::setHost(host);
    launchInfo()->iconUrls[0] = "https://example.com/other-game";
    useScreenHeight(1136);
    const auto tallScreen = furniture(enterGame());
    loom::Ref<loom::Node> banner = game().childByTag(bannerTag);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->zOrder(), z_order::banner);
    EXPECT_EQ(banner->position(), (loom::Vec2{320, 996}));
    // Equal maps mean the same children at the same places: the extra height moves nothing and
    // adds only the banner.
    EXPECT_EQ(shortScreen, tallScreen);

    tapNode(*banner);
    EXPECT_EQ(host->opened, std::vector<std::string>{"https://example.com/other-game"});
    EXPECT_EQ(intKey(keys::touchCnt), 1);
    // The host and the launch belong to the process, not to the scene, so the test takes back both
    // of its changes.
    BXNative::setHost(nullptr);
    launchInfo()->iconUrls[0] = nullptr;
}

TEST_F(GameShell, GearLaysTheSettingsLayerOverEverything) {
    skipHowTo();
    // The harness links only the how-to. A bare layer is enough here, because the check finds it
    // by the name it is given.
    sceneLinks().settings = [] {
        loom::Ref<loom::Node> layer = loom::Layer::create();
        layer->setName("set");
        return layer;
    };
    enterGame();
    // Throws away the sounds of the entry, so the click found below can only come from the gear.
    takeSounds();
    tapButton(gearTag);
    loom::Ref<loom::Node> settings = layerChild("set");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->zOrder(), z_order::modalLayer);
    EXPECT_TRUE(played(takeSounds(), "play fClick_01.mp3"));
}

TEST_F(GameShell, TheFurnitureStandsWhereThePlayerExpectsIt) {
    skipHowTo();
    enterGame();

    // Anchor and position belong together: the left button hangs by its left edge at x 0 and the
    // right one by its right edge at 640, so both touch the sides of the screen from within.
    struct ButtonPlace {
        BottomButtonTag tag;
        const char* picture;
        loom::Vec2 anchor;
        loom::Vec2 position;
    };
    constexpr ButtonPlace buttons[]{
        {leftTag, "_btnLeft.png", {0, 0}, {0, 100}},
        {rightTag, "_btnRight.png", {1, 0}, {640, 100}},
        {backTag, "_btnDown.png", {0.5f, 0.5f}, {320, 150}},
        {gearTag, "_btnGear.png", {0.5f, 0.5f}, {45, 905}},
    };
    for (const ButtonPlace& place : buttons) {
        SCOPED_TRACE(place.picture);
        const auto button = std::dynamic_pointer_cast<loom::ImageButton>(game().childByTag(place.tag));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->pictureName(), place.picture);
        EXPECT_EQ(button->anchor(), place.anchor);
        EXPECT_EQ(button->position(), place.position);
        EXPECT_EQ(button->zOrder(), 1007);
    }

    const loom::Ref<loom::Label>& bar = game().messageBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parent(), &game());
    EXPECT_EQ(bar->fontKind(), loom::FontKind::system);
    EXPECT_EQ(bar->font(), "Arial-BoldItalicMT");
    EXPECT_EQ(bar->fontSize(), 20);
    EXPECT_EQ(bar->anchor(), (loom::Vec2{0, 0}));
    EXPECT_EQ(bar->position(), (loom::Vec2{10, 830}));
    EXPECT_EQ(bar->zOrder(), 1009);

    ASSERT_TRUE(game().inventoryMenu());
    EXPECT_EQ(game().inventoryMenu()->position(), (loom::Vec2{0, 860}));
    EXPECT_EQ(game().inventoryMenu()->zOrder(), 1009);
    // Slot positions count from the menu at (0, 860). A slot is 640 / 7 wide, about 91.43, and the
    // first seventh is left free: slot 0 starts at 91.43 and slot 5 at 548.57.
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        const auto& item = game().inventorySlot(slot);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->parent(), game().inventoryMenu().get());
        EXPECT_EQ(item->tag(), slot);
        EXPECT_EQ(item->pictureName(), "_frame0.png");
        EXPECT_EQ(item->selectedPictureName(), "_frame0.png");
        EXPECT_EQ(item->anchor(), (loom::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(item->position().x, static_cast<float>(slot + 1) * 640 / 7);
        EXPECT_EQ(item->position().y, 0);
    }
}

TEST_F(GameShell, SceneAndLayerCarryTheirNames) {
    skipHowTo();
    enterGame();
    EXPECT_EQ(scene()->name(), "game");
    // game() finds the layer by gameLayerName; the literal here fixes what that constant holds.
    EXPECT_EQ(game().name(), "base");
    EXPECT_EQ(game().zOrder(), 0);
}

}  // namespace
