// The JNI host against a JVM whose class path has every host class (recording stand-ins).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestJvm.h"
#include "loom/Director.h"
#include "loom/Settings.h"
#include "platform/BXNative.h"
#include "platform/JniHost.h"
#include "tg_config.h"

// Lets System.loadLibrary("tgplatformtest") take this program as a built-in library, so the
// JVM resolves UnityAdsJNI.reward by its exported JNI name, as it does on the device.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_tgplatformtest(JavaVM*, void*) { return JNI_VERSION_1_8; }

namespace {

using tgtest::JavaCall;
using tgtest::LogLine;

// Runs calls through BXNative into a real JVM, where Java classes record what reaches them. A test
// makes its calls and then takes the record with drainCalls; env and log come from the base
// fixture. Since the JVM and its static fields outlast a single test, installHost also puts the
// Java side back to a known state.
class JniHostTest : public tgtest::JvmHostTest {
protected:
    void installHost() override {
        platform::installJniHost(tgtest::testVm());
        // A static field keeps the value an earlier test gave it, so it is set back here.
        tgtest::setStaticBoolean("UnityAdsJNI", "ready", false);
        // Throws away whatever was recorded before this test.
        tgtest::drainCalls();
    }
};

struct HostCase {
    const char* name;
    std::function<void()> call;
    // Each entry is the Java method name followed by its arguments as text; an empty list means
    // Java must not be reached.
    std::vector<JavaCall> expected;
};

void PrintTo(const HostCase& c, std::ostream* out) { *out << c.name; }

// JniHostTest is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class JniHostCall : public JniHostTest, public ::testing::WithParamInterface<HostCase> {};

// In the malformed row the bytes ff, c0 and af become one U+FFFD each, while the cut-off sequence
// e3 81 before the end becomes a single one: three marks, the bar, one mark. The null store link
// stops before Java, hence its empty list.
TEST_P(JniHostCall, ReachesTheHostMethodWithTheExactStrings) {
    GetParam().call();
    EXPECT_EQ(tgtest::drainCalls(), GetParam().expected);
    EXPECT_EQ(log.lines(), std::vector<LogLine>{}) << "nothing is logged when the host answers";
}

// Mixes ASCII, Japanese and line breaks. Its characters all lie in the basic plane, so the table
// needs the emoji row to cover surrogate pairs.
const char* const japaneseShare = "脱出ゲームTessel Grove\nDL→ https://dl.example.com/tesselgrove \n#脱出ゲーム, #脱出ゲームTesselGrove";

// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(
    Operations, JniHostCall,
    ::testing::Values(
        HostCase{"showInterstitial", [] { BXNative::showInterstitial(); }, {{"showInterstitial"}}},
        HostCase{"sendTweet", [] { BXNative::sendTweet(japaneseShare, "twitterImg_s.jpg", "_imgTitle_jp.png"); },
                 {{"sendTweet", japaneseShare, "twitterImg_s.jpg", "_imgTitle_jp.png"}}},
        HostCase{"openUrl", [] { BXNative::openUrl(config::AndIcon3Url); }, {{"openUrl", config::AndIcon3Url}}},
        // The game's own page goes over as the relative address the host looks up; a
        // studio's site as its address.
        HostCase{"showWeb", [] { BXNative::showWeb("walkthrough/07/index.html", "答え"); },
                 {{"showWeb", "walkthrough/07/index.html", "答え"}}},
        HostCase{"showWebSite",
                 [] { BXNative::showWeb("https://walkthrough.example.com/walk/tessel_grove/tessel_grove/07/", "答え"); },
                 {{"showWeb", "https://walkthrough.example.com/walk/tessel_grove/tessel_grove/07/", "答え"}}},
        HostCase{"UnityAdsInit", [] { UnityAdsInit(config::unityAdsGameId, false); },
                 {{"UnityAdsInitialize", config::unityAdsGameId, "false"}}},
        HostCase{"UnityAdsIsReady", [] { UnityAdsIsReady(rewardedVideoPlacement); },
                 {{"UnityAdsIsReady", "rewardedVideo"}}},
        HostCase{"UnityAdsShow", [] { UnityAdsShow(rewardedVideoPlacement); }, {{"UnityAdsShow", "rewardedVideo"}}},
        HostCase{"createNADViewTop", [] { createNADViewTop(config::nendApiKey, config::nendSpotId, true); },
                 {{"createAdViewTop", config::nendApiKey, config::nendSpotId, "true"}}},
        // Text beyond modified UTF-8: a supplementary character arrives as its surrogate
        // pair, malformed bytes as U+FFFD, instead of -Xcheck:jni aborting the call.
        HostCase{"supplementaryCharacter", [] { BXNative::sendTweet("🎉 escaped", "twitterImg_s.jpg", "t"); },
                 {{"sendTweet", "🎉 escaped", "twitterImg_s.jpg", "t"}}},
        HostCase{"malformedUtf8", [] { BXNative::openUrl("https://x.example.com/\xff\xc0\xaf|\xe3\x81"); },
                 {{"openUrl", "https://x.example.com/\uFFFD\uFFFD\uFFFD|\uFFFD"}}},
        HostCase{"unsetStoreLink", [] { BXNative::openUrl(nullptr); }, {}}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(JniHostTest, IsReadyAnswersWhatTheHostAnswers) {
    // Both values are tried, because a host that always gave the same answer would pass one of the
    // two checks.
    tgtest::setStaticBoolean("UnityAdsJNI", "ready", true);
    EXPECT_TRUE(UnityAdsIsReady(rewardedVideoPlacement));
    tgtest::setStaticBoolean("UnityAdsJNI", "ready", false);
    EXPECT_FALSE(UnityAdsIsReady(rewardedVideoPlacement));
}

TEST_F(JniHostTest, HostExceptionsAreDroppedAndTheNextCallWorks) {
    // Makes the next call on the Java class throw; the call after it runs normally.
    tgtest::setStaticBoolean("AppActivity", "throwNext", true);
    BXNative::openUrl(config::AndThisAppUrl);
    // JNI forbids most calls while an exception is pending, so one left behind would spoil
    // whatever uses this env next.
    EXPECT_FALSE(env->ExceptionCheck());
    BXNative::openUrl(config::AndThisAppUrl);

    // With ready set to true, the false answer below can come only from the exception.
    tgtest::setStaticBoolean("UnityAdsJNI", "ready", true);
    tgtest::setStaticBoolean("UnityAdsJNI", "throwNext", true);
    EXPECT_FALSE(UnityAdsIsReady(rewardedVideoPlacement)) << "a failed ready check is not ready";
    EXPECT_FALSE(env->ExceptionCheck());
    // The answer is true again, so the failed check left no lasting mark.
    EXPECT_TRUE(UnityAdsIsReady(rewardedVideoPlacement));

    // All four calls are listed: the Java side records a call before it throws.
    EXPECT_EQ(tgtest::drainCalls(), (std::vector<JavaCall>{{"openUrl", config::AndThisAppUrl},
                                                           {"openUrl", config::AndThisAppUrl},
                                                           {"UnityAdsIsReady", "rewardedVideo"},
                                                           {"UnityAdsIsReady", "rewardedVideo"}}));
}

TEST_F(JniHostTest, NullTextsReachJavaAsNull) {
    // Calls the host directly, because BXNative would turn the null texts into empty strings and
    // UnityAdsShow would drop the null placement before Java saw either.
    platform::JniHost host(tgtest::testVm());
    host.sendTweet(nullptr, "twitterImg_s.jpg", nullptr);
    host.unityAdsShow(nullptr);
    EXPECT_EQ(tgtest::drainCalls(),
              (std::vector<JavaCall>{{"sendTweet", std::nullopt, "twitterImg_s.jpg", std::nullopt},
                                     {"UnityAdsShow", std::nullopt}}));
}

// Reaches Java eight times when an ad is ready: the ready check and the show count separately.
// When none is ready the show is left out and the count is seven.
void everyOperation() {
    BXNative::showInterstitial();
    BXNative::sendTweet(japaneseShare, "twitterImg_s.jpg", "_imgTitle_jp.png");
    BXNative::openUrl(config::AndDeveloperUrl);
    BXNative::showWeb("walkthrough/01/index.html", "答え");
    UnityAdsInit(config::unityAdsGameId, false);
    if (UnityAdsIsReady(rewardedVideoPlacement)) UnityAdsShow(rewardedVideoPlacement);
    createNADViewTop(config::nendApiKey, config::nendSpotId, true);
}

// In a frame with little room, -Xcheck:jni reports local references left behind, which
// the fixture then finds in the JVM's output.
TEST_F(JniHostTest, TenThousandCallsLeaveNoLocalReference) {
    // Needed for the count below, since everyOperation shows an ad only after a true answer.
    tgtest::setStaticBoolean("UnityAdsJNI", "ready", true);
    // Asks for room for eight local references, far fewer than the loop would pile up if each
    // round left even one behind.
    ASSERT_EQ(env->PushLocalFrame(8), JNI_OK);
    for (int i = 0; i < 10000; ++i) everyOperation();
    // Null means that no reference is carried over into the outer frame.
    env->PopLocalFrame(nullptr);
    // Eight calls in each of 10,000 rounds make 80,000, which shows that no round lost a call. The
    // count must be read before drainCalls takes the records.
    EXPECT_EQ(tgtest::recordedCount(), 10000 * 8);
    tgtest::drainCalls();
}

// The check the test above relies on does see a leak.
TEST(JniLeakCheck, SeesLocalReferencesLeftBehind) {
    // A plain test without the fixture, because the fixture would find the leak made here on
    // purpose and fail.
    JNIEnv* env = tgtest::testEnv();
    ASSERT_NE(env, nullptr);
    // Marks how much the JVM had printed so far. The search below starts at that length, so an
    // older warning cannot satisfy it.
    const std::string before = tgtest::jvmOutput();
    ASSERT_EQ(env->PushLocalFrame(8), JNI_OK);
    // The returned references are dropped on purpose: 100 of them against a frame with room for
    // eight.
    for (int i = 0; i < 100; ++i) env->NewStringUTF("leaked");
    env->PopLocalFrame(nullptr);
    EXPECT_NE(tgtest::jvmOutput().find("JNI local refs", before.size()), std::string::npos);
}

// Thread.activeCount covers the thread group of the calling thread and its subgroups, so two
// counts are comparable only when taken from the same thread.
int javaThreadCount(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    const int count = env->CallStaticIntMethod(threadClass, env->GetStaticMethodID(threadClass, "activeCount", "()I"));
    if (env->ExceptionCheck()) {
        // Prints the exception and also clears it, so the env stays usable for the rest of the
        // test.
        env->ExceptionDescribe();
        ADD_FAILURE() << "Thread.activeCount threw";
    }
    env->DeleteLocalRef(threadClass);
    return count;
}

TEST_F(JniHostTest, AnotherThreadIsAttachedForTheCallAndDetachedWhenItEnds) {
    const int threadsBefore = javaThreadCount(env);
    // A new std::thread is unknown to the JVM, so the call has to attach it before it can use JNI.
    std::thread engineThread([] { BXNative::openUrl(config::iOsThisAppUrl); });
    // Waits for the thread to end, so that its call is recorded and the second count cannot run
    // ahead of its detaching.
    engineThread.join();
    EXPECT_EQ(tgtest::drainCalls(), (std::vector<JavaCall>{{"openUrl", config::iOsThisAppUrl}}));
    EXPECT_EQ(javaThreadCount(env), threadsBefore);
}

// On a natively attached thread FindClass sees only the system class loader, which on Android does
// not know the app's own classes. The host therefore accepts a loader, and the two calls cover
// both AppActivity and UnityAdsJNI.
TEST_F(JniHostTest, HostClassesCanComeFromAGivenClassLoader) {
    tgtest::withSystemClassLoader(env, [](jobject loader) {
        platform::JniHost host(tgtest::testVm(), loader);
        host.openUrl(config::AndIcon0Url);
        host.unityAdsShow(rewardedVideoPlacement);
    });
    EXPECT_EQ(tgtest::drainCalls(),
              (std::vector<JavaCall>{{"openUrl", config::AndIcon0Url}, {"UnityAdsShow", "rewardedVideo"}}));
}

// --- The reward call-back ---------------------------------------------------------

using Snapshot = std::vector<std::pair<std::string, loom::StoredValue>>;

// Copies keys and values, so later writes to the store cannot change a snapshot. Two snapshots are
// equal only if forEach also visits the keys in the same order.
Snapshot snapshot(loom::SettingsStore& store) {
    Snapshot all;
    store.forEach([&](const std::string& key, const loom::StoredValue& value) { all.emplace_back(key, value); });
    return all;
}

struct RewardCase {
    const char* name;
    const char* driver;  // UnityAdsJNI method that calls reward
    // Null is passed to Java as it is; the logged text then ends after the equals sign and its
    // space.
    const char* placement;
    const char* logged;
};

void PrintTo(const RewardCase& c, std::ostream* out) { *out << c.name; }

class JniReward : public JniHostTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(JniReward, LogsThePlacementAndChangesNoSavedKey) {
    // An in-memory store keeps the test away from real saved settings. The director owns it, so
    // the reference taken next is valid only until setSettings(nullptr) at the end.
    loom::director().setSettings(std::make_unique<loom::MemorySettingsStore>());
    loom::SettingsStore& store = loom::director().settings();
    // Gives the store both numbers and a text, so that a changed, added or removed key would show
    // in the comparison.
    store.setInt("touchCnt", 41);
    store.setInt("helpWatch", 2);
    store.setString("newRoom", "room10");
    const Snapshot before = snapshot(store);

    // Java calls back into native code here. The log is read straight afterwards, so the driver
    // must not return before reward has run, even when it uses another thread.
    tgtest::callStaticWithString("UnityAdsJNI", GetParam().driver, GetParam().placement);

    // Exactly one line is allowed, with its priority, tag and text all compared.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{loom::LogPriority::debug, "UnityAdsJNI", GetParam().logged}}));
    EXPECT_EQ(snapshot(store), before);
    EXPECT_EQ(tgtest::drainCalls(), std::vector<JavaCall>{}) << "reward calls nothing on the host";
    // Destroys the store after its last use, so no later test finds these keys.
    loom::director().setSettings(nullptr);
}

// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(
    Callbacks, JniReward,
    ::testing::Values(RewardCase{"onTheCallingThread", "fireReward", "rewardedVideo", "placement id = rewardedVideo"},
                      RewardCase{"onAHostThread", "fireRewardOnThread", "rewardedVideo", "placement id = rewardedVideo"},
                      RewardCase{"withoutPlacement", "fireReward", nullptr, "placement id = "}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
