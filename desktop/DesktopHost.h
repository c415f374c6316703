#pragma once
// The desktop's answer to the host operations: every call is recorded for the script
// driver; a windowed run opens web addresses in the user's browser.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/BXNative.h"

// Only absolute http and https addresses with a host part, and no spaces or control
// characters, are handed to the browser.
bool isWebAddress(std::string_view url);

// Starts a program from an argument list (no shell), without waiting for it to end; its
// standard output goes to standard error. False when it could not be started.
bool startProgram(const std::vector<std::string>& arguments);

class DesktopHost : public BXHost {
public:
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
    using Clipboard = std::function<bool(const std::string& text)>;

    explicit DesktopHost(bool adsReady = false) : adsReady_(adsReady) {}

    // Web addresses go to the browser only when this is on (windowed runs).
    void setOpensBrowser(bool opens) { opensBrowser_ = opens; }
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

    // Calls since the last take, each [method name, arguments...].
    nlohmann::ordered_json takeCalls();
    const nlohmann::ordered_json& calls() const { return calls_; }

    void showInterstitial() override;
    void sendTweet(const char* text, const char* image, const char* titleImage) override;
    void openUrl(const char* url) override;
    void showWeb(const char* url, const char* title) override;
    void unityAdsInitialize(const char* gameId, bool flag) override;
    bool unityAdsIsReady(const char* placementId) override;
    void unityAdsShow(const char* placementId) override;
    void createAdViewTop(const char* apiKey, const char* spotId, bool flag) override;

private:
    void record(nlohmann::ordered_json call) { calls_.push_back(std::move(call)); }
    void openInBrowser(const char* url);

    bool adsReady_ = false;
    bool opensBrowser_ = false;
    Launcher launcher_ = startProgram;
    Clipboard clipboard_;
    nlohmann::ordered_json calls_ = nlohmann::ordered_json::array();
};
