#pragma once
// The desktop's answer to the host operations: every call is recorded for the script
// driver; a windowed run opens web addresses, and the game's own pages found in the asset
// folders, in the user's browser.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/BXNative.h"

// Only absolute http and https addresses with a host part, and no spaces or control
// characters, are handed to the browser as they are.
bool isWebAddress(std::string_view url);

// A page of the game's own (the walkthrough's "walkthrough/07/index.html"): a relative
// address of letters, digits, '.', '-', '_' and '/' whose every part is a file name, so
// no "..", no absolute path, no scheme, query or fragment.
bool isLocalPageAddress(std::string_view address);

// The file:// address of an absolute path, every byte but letters, digits, "-._~" and '/'
// percent-encoded.
std::string fileUrlOf(std::string_view absolutePath);

// The file:// address of a local page found in the asset folders of loom::director().files(),
// searched as pictures are (the first folder that has it wins); "" when the address is no
// local page address or no asset folder has the file.
std::string localPageUrl(std::string_view address);

// Starts a program from an argument list (no shell), without waiting for it to end; its
// standard output goes to standard error. False when it could not be started.
bool startProgram(const std::vector<std::string>& arguments);

class DesktopHost : public BXHost {
public:
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
    using Clipboard = std::function<bool(const std::string& text)>;

    explicit DesktopHost(bool adsReady = false) : adsReady_(adsReady) {}

    // Web addresses and local pages go to the browser only when this is on (windowed runs).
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
