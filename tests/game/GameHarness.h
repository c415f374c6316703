#pragma once
// The game scene built headless on a fresh store and played the way a player does: taps at
// design points through the engine's touch entry points, each followed by one frame.
//
//   class MyTest : public GameHarness {};
//   TEST_F(MyTest, Something) {
//       seed(keys::k01lightOn, 1);           // before entering: the saved state
//       enterGame();                          // builds the scene, runs one frame
//       tapHotspot(detail_id::table);         // the centre of the hotspot with that tag
//       wait(1.0);                            // frames of 1/60 s until 1 s has passed
//       EXPECT_EQ(view().picture, "d00table.jpg");
//   }
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "app/AppLaunch.h"
#include "app/FreshStart.h"
#include "app/Placeholders.h"
#include "game/BXGame.h"
#include "game/SceneLinks.h"
#include "game/SceneNames.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "screens/BXHowTo.h"
#include "state/BXData.h"
#include "state/Globals.h"
#include "state/Keys.h"
#include "state/SqliteStore.h"

class GameHarness : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 60;
    // The screen every test plays on unless it picks another: a tall phone screen.
    static constexpr float tallPhoneHeight = 1136;
    static constexpr float pictureBottom = pictureOrigin.y;

    void SetUp() override {
        freshStart();
        freshStore();
        useScreenHeight(tallPhoneHeight);
        installPlaceholderStyle();
        linkProcess();
    }

    void TearDown() override {
        scene_.reset();
        freshStart();
        tempFolder_.reset();
    }

    // What the process is given after each fresh start for the screens the game opens: the
    // how-to here, more in harnesses that play across screens.
    virtual void linkProcess() {
        sceneLinks().howTo = [] { return loom::Ref<loom::Node>(BXHowTo::create(launchInfo())); };
    }

    // ---- before entering ---------------------------------------------------------------
    // Everything as at SetUp, for the next row of a table: a clean engine, the process-wide
    // values as before any launch, an empty store and a screen of this height.
    void startOver(float height = tallPhoneHeight) {
        scene_.reset();
        freshStart();
        freshStore();
        installPlaceholderStyle();
        useScreenHeight(height);
        linkProcess();
    }
    // An empty memory store (each SetUp starts with one; table rows may want their own).
    static void freshStore() { loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>()); }
    // A 640-unit-wide screen of this visible height, measured as the loading scene does.
    void useScreenHeight(float height) {
        screenHeight_ = height;
        loom::director().createView("test", {640, height});
        loom::director().setDesignResolution({640, height}, loom::ResolutionPolicy::showAll);
        launchInfo()->measureScreen(loom::director().visibleSize());
    }
    void useLanguage(loom::Language language) {
        language_ = language;
        loom::director().device().language = language;
    }
    // A real store file in a fresh temporary folder instead of the memory store.
    void useSqliteStore() {
        ASSERT_NO_THROW(tempFolder_.emplace());
        loom::director().setSettings(openSettingsStore(*tempFolder_ / "settings.sqlite3"));
    }
    // The process ends and starts again: a clean engine with the same screen and language,
    // and the store file (of useSqliteStore) opened anew. Enter the game again afterwards.
    void restartApp() {
        ASSERT_TRUE(tempFolder_.has_value()) << "restartApp needs useSqliteStore()";
        scene_.reset();
        freshStart();
        loom::director().setSettings(openSettingsStore(*tempFolder_ / "settings.sqlite3"));
        useScreenHeight(screenHeight_);
        useLanguage(language_);
        installPlaceholderStyle();
        linkProcess();
    }
    // The saved game in the store the director holds now, as the scenes are handed it.
    static BXData saved() { return BXData(loom::director().settings()); }
    // The application's launch, which the scenes made here are handed too.
    static const LaunchRef& launchInfo() { return appLaunch(); }
    // A saved game that has seen the how-to already.
    void skipHowTo() { seed(keys::continuePlay, 1); }
    static void seed(const char* key, int value) { saved().setIt(key, value); }
    static void seed(const char* key, std::string_view value) { saved().setStr(key, value); }
    static void seedInventory(const std::vector<std::string>& pictures) { saved().savePartsArray(pictures); }

    // ---- entering ----------------------------------------------------------------------
    // Builds a new game scene, makes it the running one and runs one frame.
    BXGame& enterGame() {
        scene_ = BXGame::createScene(saved(), launchInfo());
        if (loom::director().runningScene()) loom::director().replaceScene(scene_);
        else loom::director().runWithScene(scene_);
        runFrames(1);
        return game();
    }
    // The game layer of the scene entered last.
    BXGame& game() {
        auto layer = scene_ ? std::dynamic_pointer_cast<BXGame>(scene_->childByName(gameLayerName)) : nullptr;
        if (!layer) throw std::runtime_error("no game layer: call enterGame() first");
        return *layer;
    }
    const loom::Ref<loom::Scene>& scene() const { return scene_; }

    // ---- playing -----------------------------------------------------------------------
    // A tap at a design point of the screen (origin lower left), then one frame.
    static void tap(loom::Vec2 point) {
        loom::director().touchBegan(point);
        loom::director().touchEnded(point);
        runFrames(1);
    }
    // A tap at a point of the room picture (0…640 from its lower-left corner).
    static void tapPicture(float x, float y) { tap({x, y + pictureBottom}); }
    // A tap at the centre of the topmost hotspot with that tag in the current picture.
    void tapHotspot(int tag) {
        const DriverView shown = view();
        for (auto hotspot = shown.hotspots.rbegin(); hotspot != shown.hotspots.rend(); ++hotspot) {
            if (hotspot->tag != tag) continue;
            tapPicture(hotspot->rect.origin.x + hotspot->rect.size.width / 2,
                       hotspot->rect.origin.y + hotspot->rect.size.height / 2);
            return;
        }
        ADD_FAILURE() << "no hotspot " << tag << " in " << shown.picture;
    }
    // A tap at the centre of a node on the screen.
    static void tapNode(const loom::Node& node) {
        const loom::Rect bounds = node.worldBounds();
        tap({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    }
    // The bottom-bar buttons by their tags (left, right, back, gear, banner).
    void tapButton(BottomButtonTag tag) {
        loom::Ref<loom::Node> button = game().childByTag(tag);
        if (!button) {
            ADD_FAILURE() << "no button " << tag;
            return;
        }
        tapNode(*button);
    }
    // Inventory slot i (0…5).
    void tapSlot(int slot) {
        if (!game().inventorySlot(slot)) {
            ADD_FAILURE() << "no slot " << slot;
            return;
        }
        tapNode(*game().inventorySlot(slot));
    }
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) loom::director().drawFrame(frame);
    }
    // Frames of 1/60 s until at least `seconds` have passed.
    static void wait(double seconds) { runFrames(static_cast<int>(std::ceil(seconds / frame - 1e-6))); }

    // ---- looking -----------------------------------------------------------------------
    DriverView view() { return game().driverView(); }
    static int intKey(const char* key) { return saved().itKey(key); }
    static std::string stringKey(const char* key) { return saved().strKey(key); }
    // Sounds played since the last call: "play NAME", "loop NAME", "stopall".
    static std::vector<std::string> takeSounds() { return loom::director().sound().takeHistory(); }
    static bool played(const std::vector<std::string>& sounds, const std::string& entry) {
        return std::find(sounds.begin(), sounds.end(), entry) != sounds.end();
    }
    // A child of the game layer by node name ("howto", "set", "blank.png", ...).
    loom::Ref<loom::Node> layerChild(std::string_view name) { return game().childByName(name); }
    std::vector<int> hotspotTags() {
        std::vector<int> tags;
        for (const DriverHotspot& hotspot : view().hotspots) tags.push_back(hotspot.tag);
        return tags;
    }

private:
    loom::Ref<loom::Scene> scene_;
    std::optional<TempFolder> tempFolder_;
    float screenHeight_ = tallPhoneHeight;
    loom::Language language_ = loom::Language::english;
};
