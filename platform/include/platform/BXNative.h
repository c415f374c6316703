#pragma once
// Everything that leaves the game goes through here. The calls are fire-and-forget;
// which host answers them (the Android activity over JNI, or the desktop) is installed
// once at launch with setHost.
#include <memory>
#include <string>

// The host side: one method per host operation, named after the host's methods.
// Strings are borrowed for the duration of the call. The dispatch below never passes
// a null address or placement; other null texts arrive as "".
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
    // A null text or picture name is sent as "": the host always gets three strings.
    static void sendTweet(const char* text, const char* image, const char* titleImage);
    // A null or empty address (an unset store link) reaches no host.
    static void openUrl(const char* url);
    // A null or empty address reaches no host; a null title is sent as "".
    static void showWeb(const char* url, const char* title);

    // The host that answers every call; nullptr makes every call do nothing.
    // A call already running keeps the host it started with alive.
    static void setHost(std::shared_ptr<BXHost> host);
    static BXHost* host();
};

// The rewarded-video glue. A null or empty identifier reaches no host
// (UnityAdsIsReady then answers false); without a host nothing happens.
extern "C" {
void UnityAdsInit(const char* gameId, bool flag);
bool UnityAdsIsReady(const char* placementId);
void UnityAdsShow(const char* placementId);
}

// The ad network's top banner. A null or empty key or spot reaches no host.
void createNADViewTop(const char* apiKey, const char* spotId, bool flag);

// The placement every rewarded video uses.
inline constexpr const char* rewardedVideoPlacement = "rewardedVideo";
