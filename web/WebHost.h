#pragma once
// The page's answer to the host operations: web addresses open in a new tab, the share text
// goes to the clipboard where the browser lets it, and there are no ads.
#include <string_view>

#include "platform/BXNative.h"

// Only absolute http and https addresses with a host part, and no blanks, quotes or control
// characters, are handed to the browser.
bool isOpenableAddress(std::string_view url);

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
