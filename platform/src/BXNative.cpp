#include "platform/BXNative.h"

#include <mutex>
#include <utility>

namespace {

// The one host of the process, installed by the host program at launch (and read from any
// thread, hence the lock); freshStart() removes it.
std::mutex hostMutex;
std::shared_ptr<BXHost> installedHost;

// A copy, so that replacing the host during a call cannot destroy it mid-call.
std::shared_ptr<BXHost> currentHost() {
    std::lock_guard lock(hostMutex);
    return installedHost;
}

bool missing(const char* text) { return text == nullptr || *text == '\0'; }
const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void BXNative::setHost(std::shared_ptr<BXHost> host) {
    std::shared_ptr<BXHost> previous;
    {
        std::lock_guard lock(hostMutex);
        previous = std::exchange(installedHost, std::move(host));
    }
    // previous is released here, outside the lock: a host's destructor may log or call out.
}

BXHost* BXNative::host() {
    std::lock_guard lock(hostMutex);
    return installedHost.get();
}

void BXNative::showInterstitial() {
    if (auto host = currentHost()) host->showInterstitial();
}

void BXNative::sendTweet(const char* text, const char* image, const char* titleImage) {
    if (auto host = currentHost()) host->sendTweet(orEmpty(text), orEmpty(image), orEmpty(titleImage));
}

void BXNative::openUrl(const char* url) {
    if (missing(url)) return;
    if (auto host = currentHost()) host->openUrl(url);
}

void BXNative::showWeb(const char* url, const char* title) {
    if (missing(url)) return;
    if (auto host = currentHost()) host->showWeb(url, orEmpty(title));
}

extern "C" void UnityAdsInit(const char* gameId, bool flag) {
    if (missing(gameId)) return;
    if (auto host = currentHost()) host->unityAdsInitialize(gameId, flag);
}

extern "C" bool UnityAdsIsReady(const char* placementId) {
    if (missing(placementId)) return false;
    auto host = currentHost();
    return host && host->unityAdsIsReady(placementId);
}

extern "C" void UnityAdsShow(const char* placementId) {
    if (missing(placementId)) return;
    if (auto host = currentHost()) host->unityAdsShow(placementId);
}

void createNADViewTop(const char* apiKey, const char* spotId, bool flag) {
    if (missing(apiKey) || missing(spotId)) return;
    if (auto host = currentHost()) host->createAdViewTop(apiKey, spotId, flag);
}
