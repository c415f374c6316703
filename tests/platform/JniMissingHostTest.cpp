// The JNI host against a JVM whose class path lacks UnityAdsJNI and NendModule and whose
// AppActivity has none of the expected methods.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TestJvm.h"
#include "platform/BXNative.h"
#include "platform/JniHost.h"
#include "tg_config.h"

namespace {

using tgtest::JavaCall;

// Runs the JNI host where its lookups of Java classes and methods fail, and checks that such calls
// return without reaching Java. The three rewarded-video functions each leave one debug line in
// the log, while the other calls write nothing under that tag. A test makes its calls and reads
// the log; TearDown then checks for the whole fixture that Java recorded no call. Besides the
// table of single calls, tests cover the lookup through a class loader and thousands of failures
// in a row.
class MissingHostTest : public tgtest::JvmHostTest {
protected:
    void installHost() override { BXNative::setHost(std::make_shared<platform::JniHost>(tgtest::testVm())); }
    void TearDown() override {
        JvmHostTest::TearDown();
        EXPECT_EQ(tgtest::drainCalls(), std::vector<JavaCall>{}) << "no mismatched method may be called";
    }
    // Every glue line is a debug line.
    void expectDebugOnly() {
        for (const tgtest::LogLine& line : log.lines()) {
            // Lines under other tags are passed over, so this says nothing about their priority.
            if (line.tag == "UnityAdsJNI") {
                EXPECT_EQ(line.priority, loom::LogPriority::debug) << line;
            }
        }
    }
};

struct GlueCase {
    const char* name;
    std::function<void()> call;
    // The complete message, without tag or priority.
    const char* line;
};

void PrintTo(const GlueCase& c, std::ostream* out) { *out << c.name; }

class MissingGlue : public MissingHostTest, public ::testing::WithParamInterface<GlueCase> {};

TEST_P(MissingGlue, WritesExactlyItsLine) {
    GetParam().call();
    // The list must hold this one message, so a line written twice fails as well.
    EXPECT_EQ(log.messages("UnityAdsJNI"), std::vector<std::string>{GetParam().line});
    expectDebugOnly();
}

INSTANTIATE_TEST_SUITE_P(
    RewardedVideo, MissingGlue,
    ::testing::Values(
        GlueCase{"UnityAdsInit", [] { UnityAdsInit(config::unityAdsGameId, false); },
                 "Failed to find static method of UnityAdsInitialize"},
        GlueCase{"UnityAdsIsReady", [] { EXPECT_FALSE(UnityAdsIsReady(rewardedVideoPlacement)); },
                 "Failed to find static method of UnityAdsIsReady"},
        GlueCase{"UnityAdsShow", [] { UnityAdsShow(rewardedVideoPlacement); },
                 "Failed to find static method of UnityAdsShow"},
        // The rewarded-video pattern of the Hint button: one ready check, no show.
        GlueCase{"readyThenShow",
                 [] {
                     // The failed check answers false, so UnityAdsShow is not reached and its
                     // message stays out of the log.
                     if (UnityAdsIsReady(rewardedVideoPlacement)) UnityAdsShow(rewardedVideoPlacement);
                 },
                 "Failed to find static method of UnityAdsIsReady"}),
    [](const ::testing::TestParamInfo<GlueCase>& info) { return std::string(info.param.name); });

TEST_F(MissingHostTest, BXNativeCallsAndTheBannerDoNothingAndWriteNoGlueLine) {
    BXNative::showInterstitial();
    BXNative::sendTweet("text", "twitterImg_s.jpg", "_imgTitle_en.png");
    BXNative::openUrl(config::AndThisAppUrl);
    BXNative::showWeb("walkthrough/01/index.html", "Walkthrough");
    createNADViewTop(config::nendApiKey, config::nendSpotId, true);
    // Looks at the rewarded-video tag alone; what these calls may log under another tag is left
    // open.
    EXPECT_EQ(log.messages("UnityAdsJNI"), std::vector<std::string>{});
}

TEST_F(MissingHostTest, MissingClassThroughAClassLoaderIsHandledTheSameWay) {
    tgtest::withSystemClassLoader(env, [](jobject loader) {
        // A host built with a loader is used directly, without installing it in BXNative.
        platform::JniHost host(tgtest::testVm(), loader);
        host.unityAdsShow(rewardedVideoPlacement);
        host.openUrl(config::AndThisAppUrl);
    });
    // One message for two calls: openUrl fails without a line under this tag.
    EXPECT_EQ(log.messages("UnityAdsJNI"), std::vector<std::string>{"Failed to find static method of UnityAdsShow"});
}

// Failed lookups release what they created too; -Xcheck:jni would report it otherwise.
TEST_F(MissingHostTest, TenThousandFailedCallsLeaveNoLocalReference) {
    // Room for eight references, so even one left behind per round would soon overrun it.
    ASSERT_EQ(env->PushLocalFrame(8), JNI_OK);
    for (int i = 0; i < 10000; ++i) {
        BXNative::showInterstitial();
        BXNative::sendTweet("text", "twitterImg_s.jpg", "_imgTitle_en.png");
        BXNative::openUrl(config::AndThisAppUrl);
        BXNative::showWeb("walkthrough/01/index.html", "Walkthrough");
        UnityAdsInit(config::unityAdsGameId, false);
        UnityAdsIsReady(rewardedVideoPlacement);
        // Called without asking first, unlike in the table, so that its own failed lookup runs in
        // every round.
        UnityAdsShow(rewardedVideoPlacement);
        createNADViewTop(config::nendApiKey, config::nendSpotId, true);
    }
    env->PopLocalFrame(nullptr);
    // Init, ready check and show write one line each, so 10,000 rounds give 30,000. A failure is
    // thus reported every time and not just the first.
    EXPECT_EQ(log.messages("UnityAdsJNI").size(), 3u * 10000);
}

}  // namespace
