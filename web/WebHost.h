#pragma once
// The page's answer to the host operations: web addresses and the walkthrough pages open in a
// new tab (Addresses.h), the share text goes to the browser's share sheet where it has one,
// else to the clipboard, and there are no ads.
#include "platform/BXNative.h"

class WebHost : public BXHost {
public:
    void showInterstitial() override {}
    void sendTweet(const char* text, const char* image, const char* titleImage) override;
    void openUrl(const char* url) override;
    void showWeb(const char* url, const char* title) override;
    void unityAdsInitialize(const char*, bool) override {}
    bool unityAdsIsReady(const char*) override { return false; }
    void unityAdsShow(const char*) override {}
    void createAdViewTop(const char*, const char*, bool) override {}
};
