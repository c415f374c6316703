// The dispatch from BXNative and the glue to whichever host is installed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/BXNative.h"

namespace {

using Call = std::vector<std::string>;

// Checks that calls made through BXNative and the free functions beside it reach the installed
// host with exactly the given arguments, and that unusable arguments stop before it. RecordingHost
// stores each call as a list of strings, name first, and a null text is stored as "<null>" so that
// it can be told from an empty one. A table runs single calls against a fresh host; the tests
// after it cover the ready answer, a missing host and a host replaced between or during calls. The
// installed host is shared by the whole program, so a test that installs one must leave none
// behind.
const char* shown(const char* text) { return text ? text : "<null>"; }

// Flags are stored as "true" or "false" to fit the string lists. The entries for the ad calls
// begin with a capital letter, unlike the C++ methods, and the expected lists must use the
// recorded spelling.
class RecordingHost : public BXHost {
public:
    std::vector<Call> calls;
    // The answer unityAdsIsReady gives; a test sets it before asking.
    bool ready = false;

    void showInterstitial() override { calls.push_back({"showInterstitial"}); }
    void sendTweet(const char* text, const char* image, const char* titleImage) override {
        calls.push_back({"sendTweet", shown(text), shown(image), shown(titleImage)});
    }
    void openUrl(const char* url) override { calls.push_back({"openUrl", shown(url)}); }
    void showWeb(const char* url, const char* title) override { calls.push_back({"showWeb", shown(url), shown(title)}); }
    void unityAdsInitialize(const char* gameId, bool flag) override {
        calls.push_back({"UnityAdsInitialize", shown(gameId), flag ? "true" : "false"});
    }
    bool unityAdsIsReady(const char* placementId) override {
        // Recorded before answering, so a question answered with false still shows in the list.
        calls.push_back({"UnityAdsIsReady", shown(placementId)});
        return ready;
    }
    void unityAdsShow(const char* placementId) override { calls.push_back({"UnityAdsShow", shown(placementId)}); }
    void createAdViewTop(const char* apiKey, const char* spotId, bool flag) override {
        calls.push_back({"createAdViewTop", shown(apiKey), shown(spotId), flag ? "true" : "false"});
    }
};

struct DispatchCase {
    const char* name;
    // Runs inside the test body, after SetUp has installed the host, and not when the table is
    // built.
    std::function<void()> call;
    // An empty list means the host must not be called at all.
    std::vector<Call> expected;  // what the host receives
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest builds a new fixture object for each test, so every case starts with an empty call
// list. The fixture keeps its own shared_ptr, so the record stays readable whatever BXNative does
// with its reference.
class BXNativeDispatch : public ::testing::TestWithParam<DispatchCase> {
protected:
    void SetUp() override { BXNative::setHost(host); }
    void TearDown() override { BXNative::setHost(nullptr); }
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

// The table fixes what happens to null: a null or empty address or placement is dropped, as is a
// null game id, key or spot, while a null title or tweet text arrives as an empty string.
TEST_P(BXNativeDispatch, HostReceivesExactlyThis) {
    GetParam().call();
    // The whole list is compared, so an additional call, a missing one or a changed argument fails
    // alike.
    EXPECT_EQ(host->calls, GetParam().expected);
}

// Line breaks, a non-ASCII arrow and the space before a line break must all arrive unchanged.
const char* const shareText = "Escape Game Tessel Grove\nDL→ https://dl.example.com/x \n #EscapeGame";

// clang-format off: a table laid out by hand
INSTANTIATE_TEST_SUITE_P(
    Calls, BXNativeDispatch,
    ::testing::Values(
        DispatchCase{"showInterstitial", [] { BXNative::showInterstitial(); }, {{"showInterstitial"}}},
        DispatchCase{"sendTweet",
                     [] { BXNative::sendTweet(shareText, "twitterImg_s.jpg", "_imgTitle_en.png"); },
                     {{"sendTweet", shareText, "twitterImg_s.jpg", "_imgTitle_en.png"}}},
        DispatchCase{"openUrl", [] { BXNative::openUrl("https://apps.example.com/a"); },
                     {{"openUrl", "https://apps.example.com/a"}}},
        DispatchCase{"showWeb", [] { BXNative::showWeb("https://w.example.com/p01/", "答え"); },
                     {{"showWeb", "https://w.example.com/p01/", "答え"}}},
        DispatchCase{"UnityAdsInit", [] { UnityAdsInit("3141592", false); },
                     {{"UnityAdsInitialize", "3141592", "false"}}},
        DispatchCase{"UnityAdsShow", [] { UnityAdsShow(rewardedVideoPlacement); },
                     {{"UnityAdsShow", "rewardedVideo"}}},
        DispatchCase{"createNADViewTop", [] { createNADViewTop("00ff", "271828", true); },
                     {{"createAdViewTop", "00ff", "271828", "true"}}},
        // An unset store link or walkthrough address must not reach the host.
        DispatchCase{"openUrlNull", [] { BXNative::openUrl(nullptr); }, {}},
        DispatchCase{"openUrlEmpty", [] { BXNative::openUrl(""); }, {}},
        DispatchCase{"showWebNullUrl", [] { BXNative::showWeb(nullptr, "答え"); }, {}},
        DispatchCase{"showWebNullTitle", [] { BXNative::showWeb("https://w.example.com/", nullptr); },
                     {{"showWeb", "https://w.example.com/", ""}}},
        DispatchCase{"sendTweetNulls", [] { BXNative::sendTweet(nullptr, "twitterImg_s.jpg", nullptr); },
                     {{"sendTweet", "", "twitterImg_s.jpg", ""}}},
        DispatchCase{"UnityAdsInitNull", [] { UnityAdsInit(nullptr, false); }, {}},
        DispatchCase{"UnityAdsShowNull", [] { UnityAdsShow(nullptr); }, {}},
        DispatchCase{"UnityAdsShowEmpty", [] { UnityAdsShow(""); }, {}},
        DispatchCase{"createNADViewTopNullKey", [] { createNADViewTop(nullptr, "271828", true); }, {}},
        DispatchCase{"createNADViewTopNullSpot", [] { createNADViewTop("00ff", nullptr, true); }, {}}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(BXNativeReady, AnswerIsTheHostsAndNeedsAPlacement) {
    auto host = std::make_shared<RecordingHost>();
    BXNative::setHost(host);
    host->ready = true;
    EXPECT_TRUE(UnityAdsIsReady(rewardedVideoPlacement));
    host->ready = false;
    EXPECT_FALSE(UnityAdsIsReady(rewardedVideoPlacement));
    // Ready is set again so that the two false answers below cannot come from the host.
    host->ready = true;
    EXPECT_FALSE(UnityAdsIsReady(nullptr));
    EXPECT_FALSE(UnityAdsIsReady(""));
    // Four questions were asked but only the two with a placement were passed on.
    EXPECT_EQ(host->calls, (std::vector<Call>{{"UnityAdsIsReady", "rewardedVideo"}, {"UnityAdsIsReady", "rewardedVideo"}}));
    // There is no fixture here to take the host out again.
    BXNative::setHost(nullptr);
}

TEST(BXNativeHost, WithoutHostEveryCallDoesNothing) {
    BXNative::setHost(nullptr);
    EXPECT_EQ(BXNative::host(), nullptr);
    BXNative::showInterstitial();
    BXNative::sendTweet("t", "twitterImg_s.jpg", "_imgTitle_jp.png");
    BXNative::openUrl("https://apps.example.com/a");
    BXNative::showWeb("https://w.example.com/", "t");
    UnityAdsInit("3141592", false);
    UnityAdsShow(rewardedVideoPlacement);
    createNADViewTop("00ff", "271828", true);
    // With nobody to ask, the answer is false, so code that checks before showing does not go on
    // to show.
    EXPECT_FALSE(UnityAdsIsReady(rewardedVideoPlacement));
}

TEST(BXNativeHost, ReplacedHostGetsNoMoreCalls) {
    auto first = std::make_shared<RecordingHost>();
    auto second = std::make_shared<RecordingHost>();
    BXNative::setHost(first);
    EXPECT_EQ(BXNative::host(), first.get());
    BXNative::showInterstitial();
    BXNative::setHost(second);
    EXPECT_EQ(BXNative::host(), second.get());
    BXNative::showInterstitial();
    // One call each: the first host has the call made before the change, the second the one made
    // after it.
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(second->calls.size(), 1u);
    BXNative::setHost(nullptr);
}

// A host replaced from inside one of its own calls stays alive until that call ends.
class SelfReplacingHost : public RecordingHost {
public:
    // The flag lives outside the object because it is read after the object is gone, so it must
    // outlive the host.
    explicit SelfReplacingHost(bool* destroyed) : destroyed_(destroyed) {}
    ~SelfReplacingHost() override { *destroyed_ = true; }
    void openUrl(const char* url) override {
        // Drops the reference BXNative holds while this method is still running on the object.
        BXNative::setHost(nullptr);
        calls.push_back({"openUrl", url});  // would be a use after free without the call's own reference
        // The destructor would have set the flag, so false here shows that the object still exists
        // after its removal.
        EXPECT_FALSE(*destroyed_);
    }

private:
    bool* destroyed_;
};

TEST(BXNativeHost, HostReplacedDuringItsCallOutlivesTheCall) {
    bool destroyed = false;
    // The test keeps no pointer of its own. With a second owner the host would survive in any case
    // and the test would prove nothing.
    BXNative::setHost(std::make_shared<SelfReplacingHost>(&destroyed));
    BXNative::openUrl("https://apps.example.com/a");
    // The reference held for the call was the last one, so the host is destroyed by the time
    // openUrl returns.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(BXNative::host(), nullptr);
}

}  // namespace
