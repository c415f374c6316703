#pragma once
// Everything that leaves the game goes through here. The calls are fire-and-forget;
// which host answers them (the Android activity over JNI, or the desktop) is installed
// once at launch with setHost.
#include <memory>
#include <string>

// The host side: one method per host operation, named after the host's methods.
class BXHost {
public:
    virtual ~BXHost() = default;
    virtual void showInterstitial() = 0;
    virtual void sendTweet(const char* text, const char* image, const char* titleImage) = 0;
    virtual void openUrl(const char* url) = 0;
    virtual void showWeb(const char* url, const char* title) = 0;
    virtual void unityAdsInitialize(const char* gameId, bool flag) = 0;
    virtual bool unityAdsIsReady(const char* placementId) = 0;
    virtual void unityAdsShow(const char* placementId) = 0;
    virtual void createAdViewTop(const char* apiKey, const char* spotId, bool flag) = 0;
};

class BXNative {
public:
    static void showInterstitial();
    static void sendTweet(const char* text, const char* image, const char* titleImage);
    static void openUrl(const char* url);
    static void showWeb(const char* url, const char* title);

    // The host that answers every call; nullptr makes every call do nothing.
    static void setHost(std::shared_ptr<BXHost> host);
    static BXHost* host();
};

// The rewarded-video glue.
extern "C" {
void UnityAdsInit(const char* gameId, bool flag);
bool UnityAdsIsReady(const char* placementId);
void UnityAdsShow(const char* placementId);
}

// The ad network's top banner.
void createNADViewTop(const char* apiKey, const char* spotId, bool flag);

// The placement every rewarded video uses.
inline constexpr const char* rewardedVideoPlacement = "rewardedVideo";
