#pragma once
// The screens around the game, played headless: the game harness with every scene link the
// launch registers, and a host that records what leaves the game.
//
//   class MyTest : public ScreensHarness {};
//   TEST_F(MyTest, Something) {
//       launch();                       // the loading scene, as the app starts
//       wait(loadingSeconds);           // the title is up
//       tap({320, 140});                // START
//       EXPECT_EQ(host->calls, ...);
//   }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "app/BXLoad.h"
#include "app/SceneRegistry.h"
#include "loom/Button.h"
#include "platform/BXNative.h"

// Every host call as one line: the operation and its arguments separated by '|'.
class RecordingHost : public BXHost {
public:
    bool videoReady = false;
    std::vector<std::string> calls;

    void showInterstitial() override { calls.emplace_back("showInterstitial"); }
    void sendTweet(const char* text, const char* image, const char* titleImage) override {
        calls.push_back(std::string("sendTweet|") + text + "|" + image + "|" + titleImage);
    }
    void openUrl(const char* url) override { calls.push_back(std::string("openUrl|") + url); }
    void showWeb(const char* url, const char* title) override { calls.push_back(std::string("showWeb|") + url + "|" + title); }
    void unityAdsInitialize(const char* gameId, bool flag) override {
        calls.push_back(std::string("unityAdsInitialize|") + gameId + "|" + (flag ? "true" : "false"));
    }
    bool unityAdsIsReady(const char* placementId) override {
        calls.push_back(std::string("unityAdsIsReady|") + placementId);
        return videoReady;
    }
    void unityAdsShow(const char* placementId) override { calls.push_back(std::string("unityAdsShow|") + placementId); }
    void createAdViewTop(const char* apiKey, const char* spotId, bool flag) override {
        calls.push_back(std::string("createAdViewTop|") + apiKey + "|" + spotId + "|" + (flag ? "true" : "false"));
    }
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class ScreensHarness : public GameHarness {
protected:
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();

    // Every screen linked, as the launch does, and the recording host in place.
    void linkProcess() override {
        registerSceneLinks();
        BXNative::setHost(host);
    }

    // The app starts: the loading scene runs on this platform, and one frame passes.
    void launch(loom::Platform platform = loom::Platform::android) {
        loom::director().device().platform = platform;
        loom::director().runWithScene(BXLoad::createScene(saved(), launchInfo()));
        runFrames(1);
    }
    // From a launch to the game scene the way a player gets there: the title, then START.
    void launchIntoGame() {
        launch();
        wait(loadingSeconds);
        tap(startButton());
        wait(1.0);
    }

    // The globals the loading scene writes, for the platform, without running it.
    void prepareAsLoadingSceneDoes(loom::Platform platform = loom::Platform::android) {
        loom::director().device().platform = platform;
        BXLoad::create(saved(), launchInfo());
        host->take();
    }
    // Enters the game scene (how-to seen) and opens the settings menu with the gear.
    loom::Ref<loom::Node> openSettings() {
        skipHowTo();
        enterGame();
        tapButton(gearTag);
        return layerChild(layer_names::settings);
    }

    static std::string runningSceneName() {
        const loom::Ref<loom::Scene> scene = loom::director().runningScene();
        return scene ? scene->name() : std::string();
    }
    // The first layer of the running scene (the scene classes' own layer).
    static loom::Ref<loom::Node> screenLayer() {
        const loom::Ref<loom::Scene> scene = loom::director().runningScene();
        return scene && !scene->children().empty() ? scene->children().front() : nullptr;
    }
    // The game layer of the running scene (also one entered by a screen, not by enterGame).
    static BXGame* runningGame() {
        const loom::Ref<loom::Scene> scene = loom::director().runningScene();
        return scene ? dynamic_cast<BXGame*>(scene->childByName(gameLayerName).get()) : nullptr;
    }

    // Design points of the screens' buttons (pictures as the placeholder sizes make them).
    static loom::Vec2 startButton() { return {320, 140}; }

    // Depth first: the first node under root whose name is that.
    static loom::Ref<loom::Node> findNamed(const loom::Ref<loom::Node>& root, std::string_view name) {
        if (!root) return nullptr;
        for (const loom::Ref<loom::Node>& child : root->children()) {
            if (child->name() == name) return child;
            if (auto found = findNamed(child, name)) return found;
        }
        return nullptr;
    }
    // Depth first: the first image button under root showing that picture.
    static loom::Ref<loom::ImageButton> findButton(const loom::Ref<loom::Node>& root, std::string_view picture) {
        if (!root) return nullptr;
        for (const loom::Ref<loom::Node>& child : root->children()) {
            if (auto button = std::dynamic_pointer_cast<loom::ImageButton>(child); button && button->pictureName() == picture)
                return button;
            if (auto found = findButton(child, picture)) return found;
        }
        return nullptr;
    }
    // Every key with its value, to compare the whole store before and after.
    static std::vector<std::pair<std::string, loom::StoredValue>> storeSnapshot() {
        std::vector<std::pair<std::string, loom::StoredValue>> snapshot;
        loom::director().settings().forEach(
            [&](const std::string& key, const loom::StoredValue& value) { snapshot.emplace_back(key, value); });
        return snapshot;
    }
};
