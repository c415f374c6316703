/*
 * Checks that freshStart empties the process-wide state that a launch fills. Each row of a table
 * pairs a name with a test for the untouched state, and the single test runs the table twice:
 * after a launch, when no row may be fresh, and after freshStart, when all must be. A new registry
 * is covered by adding a row.
 */
#include "app/FreshStart.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "game/SceneLinks.h"
#include "loom/Director.h"
#include "platform/BXNative.h"
#include "state/Globals.h"

namespace {

// Does nothing and reports no ad as ready, so a launch can have a native host without outside
// effects.
class SilentHost : public BXHost {
public:
    void showInterstitial() override {}
    void sendTweet(const char*, const char*, const char*) override {}
    void openUrl(const char*) override {}
    void showWeb(const char*, const char*) override {}
    void unityAdsInitialize(const char*, bool) override {}
    bool unityAdsIsReady(const char*) override { return false; }
    void unityAdsShow(const char*) override {}
    void createAdViewTop(const char*, const char*, bool) override {}
};

int storedKeyCount() {
    int count = 0;
    loom::director().settings().forEach([&](const std::string&, const loom::StoredValue&) { ++count; });
    return count;
}

// The checks capture nothing, so the lambdas convert to plain function pointers and the table can
// be constexpr.
struct Registry {
    const char* name;
    bool (*fresh)();
};

// Each registry a launch fills, and what it holds before any launch.
constexpr Registry registries[]{
    {"running scene", [] { return loom::director().runningScene() == nullptr; }},
    {"scene links", [] { return !sceneLinks().settings && !sceneLinks().title && !sceneLinks().ending && !sceneLinks().hint; }},
    {"native host", [] { return BXNative::host() == nullptr; }},
    {"screen metrics", [] { return appLaunch()->winSize == loom::Size{} && appLaunch()->headerAdheight == 0; }},
    {"loading texts", [] { return appLaunch()->subTitle == nullptr && appLaunch()->twTitle.empty() && appLaunch()->hashTag_.empty(); }},
    {"store links", [] { return appLaunch()->DeveloperUrl == nullptr && appLaunch()->ThisAppUrl == nullptr && appLaunch()->iconUrl(0) == nullptr; }},
    {"saved game", [] { return storedKeyCount() == 0; }},
};

TEST(FreshStartTest, LeavesNoRegistryAsTheLaunchBeforeLeftIt) {
    freshStart();
    loom::director().device().platform = loom::Platform::android;
    // The test installs the host itself, which gives the native host row something for freshStart
    // to clear.
    BXNative::setHost(std::make_shared<SilentHost>());
    AppDelegate application({.frameSize = gameFrameSize});
    ASSERT_TRUE(application.didFinishLaunching());
    // Without this pass, a registry that was never filled would satisfy the second loop without
    // proving anything.
    for (const Registry& registry : registries) EXPECT_FALSE(registry.fresh()) << registry.name << " was not filled by the launch";

    freshStart();
    for (const Registry& registry : registries) EXPECT_TRUE(registry.fresh()) << registry.name;
}

}  // namespace
